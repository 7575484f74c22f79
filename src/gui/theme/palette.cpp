/*
 * Turns a theme's settings text into a palette, lays palettes over one another and resolves the
 * result to numbers. `read_palette` gives a sparse `ThemeDeser`, `apply_overlay_themes` puts it
 * over a fuller one, and `build_theme` fills the remaining gaps and parses the colour texts. The
 * two tables below decide which colour and size keys exist for all of these steps. The maps hold
 * views of the tables' literals as keys, so a palette may outlive the settings text that it came
 * from.
 */
#include "gui/theme/palette.h"

#include "base/error.h"
#include "base/json/form.h"
#include "base/text.h"

#include <algorithm>
#include <bit>
#include <charconv>

namespace zorv::gui {
namespace {

struct ColorKey {
    std::string_view key;
    std::string_view dark;
    std::string_view light;
};

// clang-format off
constexpr ColorKey color_keys[] = {
    {"fg",                 "#f0f0f0", "#0f0f0f"},
    {"fg2",                "#b5b5b5", "#4a4a4a"},
    {"fg3",                "#757575", "#8a8a8a"},
    {"bg",                 "#09090a", "#f1f1f1"},
    {"primary",            "#7ee91b", "#7ee91b"},
    {"primary_bg",         "#021b1e", "#f0f7e6"},
    {"secondary",          "#d0d0d0", "#2d2d2d"},
    {"secondary_bg",       "#282828", "#f0f0f0"},
    {"panel",              "#0b0b0c", "#e9e9eb"},
    {"panel_border",       "#19191b", "#dcdcde"},
    {"panel_hover",        "#101011", "#e6e6e6"},
    {"item",               "#121214", "#e6e6e5"},
    {"item_hover",         "#1b1b1e", "#e4e4e2"},
    {"item_select",        "#282828", "#f0f0f0"},
    {"item_select_border", "#d0d0d0", "#2d2d2d"},
    {"item_border",        "#202021", "#d7d7d7"},
    {"highlight",          "#151517", "#e3e3e3"},
    {"disabled",           "#656565", "#9a9a9a"},
    {"template",           "#1be9ce", "#1be9ce"},
    {"template_bg",        "#0d1624", "#e6f9f7"},
    {"warning",            "#e9ca1b", "#e9ca1b"},
    {"error",              "#d40e3d", "#d40e3d"},
    {"error_bg",           "#2b0e14", "#fce8f0"},
    {"success",            "#7ee91b", "#7ee91b"},
    {"success_bg",         "#021b1e", "#f0f7e6"},
    {"navbar",             "#0c0c0d", "#f3f3f4"},
    {"footer",             "#0c0c0d", "#eeeef0"},
    {"sidebar",            "#111112", "#eeeef0"},
};

// Shared by the dark and the light palette, and the fallback for sizes that a theme leaves out.
constexpr std::pair<std::string_view, float> default_sizes[] = {
    {"navbar_height", 42}, {"footer_height", 48}, {"sidebar_width", 42},
    {"font0", 12}, {"font", 14}, {"font2", 18},
    {"gap", 6}, {"gap2", 9}, {"gap3", 14},
    {"border", 1}, {"round", 8}, {"round2", 12}, {"input_height", 32},
};
// clang-format on

ThemeDeser built_in_palette(std::string_view ColorKey::*column) {
    ThemeDeser palette;
    for (const auto& color : color_keys)
        palette.colors[color.key] = color.*column;
    palette.sizes.insert(std::begin(default_sizes), std::end(default_sizes));
    return palette;
}

/// Every key that a palette's settings may give.
std::vector<std::string_view> palette_keys() {
    // The font is in neither table, because no built-in palette has one, so its key is named here
    // by hand.
    std::vector<std::string_view> keys{"font_family"};
    for (const auto& color : color_keys)
        keys.push_back(color.key);
    for (const auto& size : default_sizes)
        keys.push_back(size.first);
    return keys;
}

// A key given twice fails the whole reading instead of letting one of the two values win
// unnoticed.
template <class T>
std::optional<T> read_key(const json::Value& document, std::string_view key) {
    if (std::ranges::count(json::expect_object(document), key, &json::Member::key) > 1)
        fail("duplicate field `{}`", key);
    const auto* value = document.find(key);
    return value ? json::read<std::optional<T>>(*value) : std::nullopt;
}

} // namespace

ThemeDeser dark_palette() {
    return built_in_palette(&ColorKey::dark);
}

ThemeDeser light_palette() {
    return built_in_palette(&ColorKey::light);
}

std::optional<ThemeDeser> read_palette(std::string_view settings) {
    // A plugin's settings are built only as far as the keys that are looked up.
    static const json::NamedMembers looked_up{palette_keys(), &json::Reach::kind};
    ThemeDeser palette;
    // One bad value makes the whole theme invalid: a failure in parsing or in any key leaves the
    // lambda at once, and the half-filled `palette` is dropped below.
    const auto failure = attempt([&] {
        const auto document = json::parse(settings, looked_up);
        for (const auto& color : color_keys)
            if (const auto text = read_key<std::string>(document, color.key))
                palette.colors[color.key] = *text;
        for (const auto& [key, built_in] : default_sizes)
            if (const auto size = read_key<float>(document, key))
                palette.sizes[key] = *size;
        palette.font_family = read_key<std::string>(document, "font_family");
    });
    return failure ? std::nullopt : std::optional{palette};
}

// `merge` takes over only the entries whose key is still missing, so the overlay wins. With `bg`
// as "#000000" over the dark palette, `bg` stays "#000000" and `fg` becomes "#f0f0f0".
ThemeDeser apply_overlay_themes(ThemeDeser base, const ThemeDeser& overlay) {
    auto merged = overlay;
    merged.colors.merge(base.colors);
    merged.sizes.merge(base.sizes);
    if (!merged.font_family)
        merged.font_family = std::move(base.font_family);
    return merged;
}

std::uint32_t parse_color(std::string_view text) {
    const auto digits = without_prefix(text, text.starts_with('#') ? "#" : "0x");
    const char* const end = digits.data() + digits.size();
    std::uint32_t number = 0;
    // The parse must reach the end of the text, so "#12345g" gives 0. More than eight digits do
    // reach it, but are turned away by the length checks below.
    if (std::from_chars(digits.data(), end, number, 16).ptr != end)
        return 0;
    // Six digits carry no alpha and become opaque: "#7ee91b" gives 0xff7ee91b.
    if (digits.size() == 6)
        return 0xff000000 | number;
    // Rotating by one byte moves the alpha from the lowest place to the highest: "#11223380" is
    // read as 0x11223380 and becomes 0x80112233.
    return digits.size() == 8 ? std::rotr(number, 8) : 0;
}

ThemeValues build_theme(const ThemeDeser& palette) {
    ThemeValues values{.sizes = palette.sizes};
    // `insert` leaves existing keys alone, so the palette's own sizes stay and only the missing
    // ones are added.
    values.sizes.insert(std::begin(default_sizes), std::end(default_sizes));
    for (const auto& color : color_keys) {
        const auto text = palette.colors.find(color.key);
        values.colors[color.key] = text == palette.colors.end() ? 0 : parse_color(text->second);
    }
    return values;
}

} // namespace zorv::gui
