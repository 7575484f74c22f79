#include "config/inheritance.h"

#include "base/error.h"
#include "config/ids.h"
#include "config/merging.h"

#include <set>

namespace zorv::config {
namespace {

using Ids = std::set<std::string_view>;

void report_missing_parents(const TemplateConfigs& templates, LauncherOutput& output) {
    Ids reported;
    for (const auto& [id, config] : templates)
        for (const auto& parent : config.instance.from)
            if (!templates.contains(parent) && parent != base_template_id && reported.insert(parent).second)
                output.show(TextKind::Error, fmt::format("Parent template '{}' does not exist", parent));
}

TemplateConfig merged(TemplateConfig parent, const TemplateConfig& child) {
    parent.merge(child);
    return parent;
}

/// Resolves the template, or leaves it out for want of parents. False while that depends on a `pending` one.
bool settle(const TemplateConfigs::value_type& entry, const Ids& pending, TemplateConfigs& resolved) {
    const auto& [id, config] = entry;
    const auto& parents = config.instance.from;
    for (auto parent = parents.rbegin(); parent != parents.rend(); ++parent) {
        if (pending.contains(*parent))
            return false;
        if (const auto found = resolved.find(*parent); found != resolved.end()) {
            resolved.emplace(id, merged(found->second, config));
            break;
        }
    }
    return true;
}

/// Each package once: its last entry, in the place of its first.
PackageList without_repeats(PackageList entries) {
    PackageList unique;
    std::map<PkgRequest, std::size_t> places;
    for (auto& entry : entries) {
        const auto [place, is_new] = places.emplace(entry.get_request(), unique.size());
        (is_new ? unique.emplace_back() : unique[place->second]) = std::move(entry);
    }
    return unique;
}

/// A template whose id this system cannot hold as a folder's name is reported, and still serves the instances
/// and templates that inherit from it, which would otherwise be lost with it.
void report_refused_ids(const TemplateConfigs& templates, LauncherOutput& output) {
    for (const auto& entry : templates)
        if (const auto error = attempt([&] { check_stored_template_id(entry.first); }))
            output.show(TextKind::Error, error->message());
}

} // namespace

TemplateConfigs resolve_templates(const TemplateConfigs& templates,
                                  const std::optional<TemplateConfig>& base_template,
                                  LauncherOutput& output) {
    report_refused_ids(templates, output);
    report_missing_parents(templates, output);

    TemplateConfigs resolved;
    // Only while resolving: the base template is no template of its own.
    const bool base_is_a_parent = !templates.contains(base_template_id);
    if (base_is_a_parent)
        resolved.emplace(base_template_id, base_template.value_or(TemplateConfig{}));
    Ids pending;
    for (const auto& [id, config] : templates) {
        if (config.instance.from.empty())
            resolved.emplace(id, base_template ? merged(*base_template, config) : config);
        else
            pending.insert(id);
    }

    const auto settles = [&](std::string_view id) { return settle(*templates.find(id), pending, resolved); };
    while (!pending.empty())
        if (std::erase_if(pending, settles) == 0)
            throw Error::for_player(
                "Max iterations exceeded while resolving templates. You likely have cyclic templates.");
    if (base_is_a_parent)
        resolved.erase(resolved.find(base_template_id));
    return resolved;
}

InstanceConfig resolve_instance(const InstanceConfig& own, const TemplateConfigs& resolved,
                                const TemplateConfig& base_template) {
    InstanceConfig effective = own;
    std::vector<const TemplateConfig*> parents;
    for (const auto& id : own.from) {
        const auto found = resolved.find(id);
        const auto* parent = found != resolved.end()  ? &found->second
                             : id == base_template_id ? &base_template
                                                      : nullptr;
        if (!parent)
            fail_for_player("Derived template '{}' does not exist", id);
        parents.push_back(parent);

        InstanceConfig inherited = parent->instance;
        inherited.merge(effective);
        effective = std::move(inherited);
    }

    // Here, unlike above, a later parent wins over an earlier one.
    std::optional<std::string> loader;
    PackageList packages;
    for (const auto* parent : parents) {
        override_if_set(loader, parent->loader.client);
        append(packages, parent->packages.global);
        append(packages, parent->packages.side_packages(effective.type.value_or(Side::Client)));
    }
    if (!effective.loader)
        effective.loader = std::move(loader);
    append(packages, effective.packages);
    effective.packages = without_repeats(std::move(packages));
    return effective;
}

} // namespace zorv::config
