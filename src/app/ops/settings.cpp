#include "app/ops/settings.h"

#include "app/context.h"
#include "launcher/configuration/config_file.h"
#include "platform/opener.h"

namespace zorv::app {

LauncherData FetchLauncherData::run(Context& context) const {
    return context.back.load_launcher_data(context.output);
}

void ChangeLauncherData::run(Context& context) const {
    if (const auto error = attempt([&] { context.back.change_launcher_data(change, context.output); })) {
        context.output.display_important(
            LauncherData::failure_message("Failed to write launcher data: ", *error));
        throw *error;
    }
}

void SaveSettings::run(Context& context) const {
    const auto change = [this](LauncherData& data) {
        if (base_theme)
            data.base_theme = base_theme;
        if (overlay_themes)
            data.overlay_themes = *overlay_themes;
        if (zoom)
            data.zoom = *zoom;
        if (game_folder)
            data.custom_minecraft_dir = game_folder->empty() ? std::nullopt : game_folder;
    };
    context.back.change_launcher_data(change, context.output);
}

config::Language FetchPreferences::run(Context& context) const {
    return with_context("Failed to get config",
                        [&] { return launcher::open_config_file(context.paths).preferences.language; });
}

void SavePreferences::run(Context& context) const {
    with_context("Failed to get config", [&] { launcher::open_config_file(context.paths); });
    with_context("Failed to save config", [&] {
        launcher::edit_config_file(context.paths,
                                   [&](config::ConfigDeser& file) { file.preferences.language = language; });
    });
}

void ShowDirectory::run(Context& context) const {
    auto folder = target == DirectoryTarget::Config ? context.paths.config : context.paths.data;
    if (target == DirectoryTarget::Instance) {
        auto config = context.load_config();
        const auto& instance = find_instance(config, instance_id);
        if (!instance.game_dir)
            return;
        // Players open it to put files in before the first launch.
        instance.ensure_game_dir();
        folder = *instance.game_dir;
    }
    context.end_task(true);
    if (const auto error = attempt([&] { platform::open_with_system(to_utf8(fs::absolute(folder))); }))
        context.output.show(TextKind::Error, "Failed to show dir: " + error->message(), MessageLevel::Debug);
}

} // namespace zorv::app
