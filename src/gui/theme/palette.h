#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::gui {

/// A palette as themes state it: colours as text, and any key may be absent.
struct ThemeDeser {
    std::map<std::string_view, std::string> colors{};
    std::map<std::string_view, float> sizes{};
    /// The path of a font file.
    std::optional<std::string> font_family{};

    bool operator==(const ThemeDeser&) const = default;
};

/// A palette with every key present, and colours as ARGB.
struct ThemeValues {
    std::map<std::string_view, std::uint32_t> colors{};
    std::map<std::string_view, float> sizes{};
};

ThemeDeser dark_palette();
ThemeDeser light_palette();

/// Nothing if any part of a theme's settings text is invalid.
std::optional<ThemeDeser> read_palette(std::string_view settings);

ThemeDeser apply_overlay_themes(ThemeDeser base, const ThemeDeser& overlay);

/// RRGGBB or RRGGBBAA, bare or after "#" or "0x", as ARGB. Anything else is transparent.
std::uint32_t parse_color(std::string_view text);

/// Absent colours become transparent, absent sizes the built-in ones.
ThemeValues build_theme(const ThemeDeser& palette);

} // namespace zorv::gui
