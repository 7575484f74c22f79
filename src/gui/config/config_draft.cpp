#include "gui/config/config_draft.h"

#include "config/ids.h"

#include <algorithm>

namespace zorv::gui {
namespace {

using config::InstanceConfig;

void check_instance(const ConfigDraft& draft) {
    if (!draft.effective(&InstanceConfig::version))
        fail("Version is missing");
    if (!draft.effective(&InstanceConfig::type))
        fail("Side is missing");
    if (!draft.target.creating)
        return;
    config::check_instance_id(draft.id);
}

/// A resolved template's `from` names its ancestors too.
void check_ancestors(const ConfigDraft& draft) {
    for (const auto& parent : draft.parents)
        if (std::ranges::count(parent.instance.from, draft.id) > 0)
            fail("Template {} cannot derive from itself", draft.id);
}

/// A plugin's control may have the name of one of our own settings, and so make the file unreadable.
template <class Settings>
void check_readable(const Settings& settings) {
    with_context("Invalid plugin settings", [&] { return json::read<Settings>(json::write(settings)); });
}

} // namespace

void ConfigDraft::set_client_loader(const std::optional<config::LoaderRequirement>& requirement) {
    auto& text = is_instance() ? config.instance.loader : config.loader.client;
    text.reset();
    if (requirement)
        text =
            requirement->loader.id() + (requirement->version ? "@" + requirement->version->to_string() : "");
}

void ConfigDraft::remove_package(const PkgRequest& request) {
    auto& lists = config.packages;
    for (auto* list : {&config.instance.packages, &lists.global, &lists.client, &lists.server})
        std::erase_if(*list, [&](const auto& entry) { return entry.get_request() == request; });
}

config::TemplateConfig ConfigDraft::build() const {
    if (id.empty() && !is_base_template())
        fail("ID is missing");

    auto built = config;
    if (built.instance.launch.java == "")
        built.instance.launch.java.reset();

    if (is_instance()) {
        check_instance(*this);
        if (effective(&InstanceConfig::type) == Side::Server)
            built.instance.loader.reset();
        check_readable(built.instance);
    } else {
        check_ancestors(*this);
        built.loader.object_form = built.loader.client != built.loader.server;
        check_readable(built);
    }
    return built;
}

} // namespace zorv::gui
