#pragma once

#include "gui/theme/palette.h"
#include "plugin/documents/window.h"

#include <span>
#include <vector>

namespace zorv::gui {

/// The dark palette under the base theme and then each overlay. Unknown ids and invalid themes change
/// nothing.
ThemeDeser palette_in_use(const std::optional<std::string>& base_theme,
                          std::span<const std::string> overlay_themes,
                          std::span<const plugin::Theme> plugin_themes);

/// The palette's font file, for `Appearance::set_theme`; empty if it has none or it cannot be read.
std::string read_theme_font(const ThemeDeser& palette);

/// A theme as the settings list it.
struct OfferedTheme {
    std::string id;
    std::string name;
    std::string description;
    /// Its own settings alone, or the dark palette if they are invalid.
    ThemeDeser preview;
};

/// The built-in themes of this type, then those of the plugins that have any settings.
std::vector<OfferedTheme> offered_themes(plugin::ThemeType type,
                                         std::span<const plugin::Theme> plugin_themes);

} // namespace zorv::gui
