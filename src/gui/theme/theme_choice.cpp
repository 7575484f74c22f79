/*
 * Works out which palette the window shows and which themes the settings can offer. Theme ids are
 * resolved to the built-in light palette or to a plugin's settings, and each palette found is laid
 * over the result so far, which starts as the dark one.
 */
#include "gui/theme/theme_choice.h"

#include "base/error.h"
#include "base/files.h"

#include <algorithm>

namespace zorv::gui {
namespace {

// "light" is tested first, so a plugin theme with that id is not reached. "dark" has no case of
// its own: unless a plugin uses that id, nothing is found and the dark start remains.
std::optional<ThemeDeser> find_palette(const std::string& id, std::span<const plugin::Theme> plugin_themes) {
    if (id == "light")
        return light_palette();
    const auto theme = std::ranges::find(plugin_themes, id, &plugin::Theme::id);
    return theme == plugin_themes.end() ? std::nullopt : read_palette(theme->settings);
}

} // namespace

ThemeDeser palette_in_use(const std::optional<std::string>& base_theme,
                          std::span<const std::string> overlay_themes,
                          std::span<const plugin::Theme> plugin_themes) {
    auto palette = dark_palette();
    const auto apply = [&](const std::string& id) {
        if (const auto overlay = find_palette(id, plugin_themes))
            palette = apply_overlay_themes(std::move(palette), *overlay);
    };
    if (base_theme)
        apply(*base_theme);
    // The order matters: where two overlays set the same key, the later one wins.
    std::ranges::for_each(overlay_themes, apply);
    return palette;
}

std::string read_theme_font(const ThemeDeser& palette) {
    std::string font;
    if (palette.font_family)
        ignore_failure("a theme whose font cannot be read keeps the default font",
                       [&] { font = read_file(to_path(*palette.font_family)); });
    return font;
}

std::vector<OfferedTheme> offered_themes(plugin::ThemeType type,
                                         std::span<const plugin::Theme> plugin_themes) {
    std::vector<OfferedTheme> offered;
    if (type == plugin::ThemeType::Base)
        offered = {{"dark", "Dark", "Standard dark theme", dark_palette()},
                   {"light", "Light", "Standard light theme", light_palette()}};
    // Themes with empty settings are left out, while those with invalid settings are still listed,
    // with the dark palette as preview.
    for (const auto& theme : plugin_themes)
        if (theme.type == type && !theme.settings.empty())
            offered.push_back({theme.id,
                               theme.name,
                               theme.description.value_or(""),
                               read_palette(theme.settings).value_or(dark_palette())});
    return offered;
}

} // namespace zorv::gui
