#include "gui/config/content_items.h"

#include "base/safe_paths.h"

#include <set>

namespace zorv::gui {
namespace {

using Kind = ContentItem::Kind;
using PackageItems = std::map<PkgRequest, ContentItem>;

ContentItem modpack_item(const std::string& text, const launcher::InstanceLockfileContents& lockfile) {
    ContentItem item{.kind = Kind::Modpack,
                     .request = PkgRequest::parse(text),
                     .name = text,
                     .configured = true,
                     .installed = lockfile.modpack.has_value()};
    for (const auto& addon : lockfile.addons)
        if (addon.from_modpack)
            item.addons.push_back(addon);
    if (lockfile.modpack)
        for (const auto& package : lockfile.modpack->packages)
            item.modpack_packages.push_back(PkgRequest::parse(package));
    return item;
}

PackageItems locked_packages(const app::LockedContent& locked) {
    PackageItems items;
    for (const auto& [key, package] : locked.lockfile.packages) {
        auto request = PkgRequest::parse(key);
        if (package.content_version)
            request.content_version = VersionPattern::from_str(*package.content_version);
        items.emplace(request,
                      ContentItem{.request = request,
                                  .name = key,
                                  .installed = true,
                                  .files_present = !locked.incomplete_packages.contains(key),
                                  .locked_version = package.content_version});
    }
    for (const auto& addon : locked.lockfile.addons)
        if (addon.package)
            if (const auto owner = items.find(PkgRequest::parse(*addon.package)); owner != items.end())
                owner->second.addons.push_back(addon);
    return items;
}

void add_configured(PackageItems& items, const ConfigDraft& draft) {
    const auto& own = draft.config;
    for (const auto* list : {&own.instance.packages, &own.packages.global, &own.packages.client}) {
        for (const auto& entry : *list) {
            const auto request = entry.get_request();
            auto& item = items.try_emplace(request, ContentItem{.name = entry.id}).first->second;
            item.request = request;
            item.configured = true;
        }
    }
}

void add_inherited(PackageItems& items, const ConfigDraft& draft) {
    config::TemplatePackageConfiguration inherited;
    for (const auto& parent : draft.parents)
        inherited.merge(parent.packages);
    for (const auto* list : {&inherited.global, &inherited.client}) {
        for (const auto& entry : *list) {
            const auto request = entry.get_request();
            items.emplace(
                request,
                ContentItem{.request = request, .name = entry.id, .configured = true, .inherited = true});
        }
    }
}

void add_loose_files(std::vector<ContentItem>& items, std::span<const launcher::InstalledAddonFile> files) {
    std::unordered_set<std::string> recorded;
    for (const auto& item : items)
        for (const auto& addon : item.addons)
            for (const auto& file : addon.files)
                recorded.insert(path_key(to_path(file)));

    for (const auto& file : files)
        if (!recorded.contains(path_key(file.path)))
            items.push_back({.kind = Kind::Addon,
                             .name = path_text(file.path.filename()),
                             .type = package_type_of(file.kind)});
}

} // namespace

std::vector<ContentItem> gather_content(const ConfigDraft& draft, const app::LockedContent& locked,
                                        std::span<const launcher::InstalledAddonFile> files) {
    auto packages = locked_packages(locked);
    add_configured(packages, draft);
    add_inherited(packages, draft);

    std::vector<ContentItem> items;
    if (const auto& modpack = draft.config.instance.modpack)
        items.push_back(modpack_item(*modpack, locked.lockfile));
    for (auto& [request, item] : packages)
        items.push_back(std::move(item));
    add_loose_files(items, files);
    return items;
}

std::vector<PkgRequest> requests_of(std::span<const ContentItem> items) {
    std::set<PkgRequest> requests;
    for (const auto& item : items) {
        if (item.kind != Kind::Addon)
            requests.insert(item.request);
        requests.insert(item.modpack_packages.begin(), item.modpack_packages.end());
    }
    return {requests.begin(), requests.end()};
}

PackageType package_type_of(AddonKind kind) {
    // Every kind of addon is named after its type of package.
    return parse_package_type(to_string(kind)).value();
}

} // namespace zorv::gui
