#include "app/ops/plugin_results.h"

#include "app/context.h"
#include "pkg/repo/built_in.h"
#include "plugin/hooks.h"

namespace zorv::app {
namespace {

namespace hooks = plugin::hooks;

template <class Result>
Result gather(const plugin::Hook<plugin::Nothing, Result>& hook, const Context& context, const Job& job) {
    return context.back.plugins.call(hook, job).flatten_all_results(job);
}

template <class Argument, class Result>
Result ask_plugin(std::string_view id, const plugin::Hook<Argument, Result>& hook, const Argument& argument,
                  std::string_view subject, const Context& context) {
    auto handle = context.back.plugins.call_on(id, hook, argument, context.job);
    if (!handle)
        fail("{} does not exist", subject);
    return handle->result(context.job);
}

} // namespace

json::Value RunCustomAction::run(Context& context) const {
    return ask_plugin(plugin, hooks::custom_action, action, "Custom action", context);
}

plugin::Popup OpenCustomPopup::run(Context& context) const {
    const plugin::GetPopupArg argument{id, {.id = id, .related_id = related_id}};
    plugin::Popup popup;
    if (const auto error =
            attempt([&] { popup = ask_plugin(plugin, hooks::get_popup, argument, "Popup", context); })) {
        GuiOutput{context.back}.show(TextKind::Error, error->report());
        fail("Failed to open popup");
    }
    return popup;
}

std::vector<plugin::DropdownButton> FetchDropdownButtons::run(Context& context) const {
    auto buttons = gather(hooks::add_dropdown_buttons, context, context.job);
    std::erase_if(buttons, [&](const auto& button) { return button.location != location; });
    return buttons;
}

std::vector<plugin::Control> FetchInstanceControls::run(Context& context) const {
    auto handles =
        context.back.plugins.call(hooks::add_instance_config_controls, {id, kind, plugin}, context.job);
    std::vector<plugin::Control> controls;
    for (auto& answer : handles.all_results(context.job))
        std::ranges::move(answer.controls, std::back_inserter(controls));
    return controls;
}

std::vector<Loader> FetchSupportedLoaders::run(Context& context) const {
    NoOpOutput silence;
    auto loaders = gather(hooks::add_supported_loaders, context, {silence, silence, context.job.stop});
    loaders.insert(loaders.begin(), Loader::Vanilla);
    return loaders;
}

std::vector<std::string> FetchLoaderVersions::run(Context& context) const {
    if (!minecraft_version)
        return {};
    NoOpOutput silence;
    const Job job{silence, silence, context.job.stop};
    return context.back.plugins.call(hooks::get_loader_versions, {loader, *minecraft_version}, job)
        .flatten_all_results(job);
}

std::vector<plugin::JavaTypeInfo> FetchJavaTypes::run(Context& context) const {
    return gather(hooks::add_java_types, context, context.job);
}

std::vector<plugin::AccountTypeInfo> FetchAccountTypes::run(Context& context) const {
    return gather(hooks::add_account_types, context, context.job);
}

std::vector<plugin::Theme> FetchPluginThemes::run(Context& context) const {
    std::vector<plugin::Theme> themes;
    // The built-in themes serve without the plugins'.
    ignore_failure("the built-in themes serve without the plugins'",
                   [&] { themes = gather(hooks::add_themes, context, context.job); });
    return themes;
}

std::map<std::string, pkg::RepoMetadata> FetchRepositoryMetadata::run(Context& context) const {
    std::map<std::string, pkg::RepoMetadata> repositories;
    ignore_failure("the built-in repositories are listed without the plugins'", [&] {
        for (auto& added : gather(hooks::add_custom_package_repositories, context, context.job))
            repositories[added.id] = std::move(added.metadata);
    });
    for (const auto& repository : pkg::default_package_repositories(context.paths, context.client))
        if (!repositories.contains(repository->get_id()))
            ignore_failure("a repository that cannot describe itself is listed without a description", [&] {
                repositories.emplace(repository->get_id(), repository->metadata(context.job));
            });
    return repositories;
}

} // namespace zorv::app
