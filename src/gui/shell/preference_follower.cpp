/*
 * Brings stored preferences into the window. The constructor applies what can be had without
 * plugins; after `start`, each answer of a query runs `follow_appearance` or `follow_language`, so
 * later changes arrive the same way.
 */
#include "gui/shell/preference_follower.h"

#include "gui/theme/theme_choice.h"
#include "gui/theme/ui_language.h"

namespace zorv::gui {

void set_language(config::Language language) {
    UiLanguage::instance().set_persian(language == config::Language::Persian);
}

PreferenceFollower::PreferenceFollower(Appearance& appearance, const app::LauncherData& first)
    : appearance_{appearance}, palette_{palette_in_use(first.base_theme, {}, {})} {
    appearance_.set_theme(palette_);
    appearance_.set_zoom(first.zoom);
}

void PreferenceFollower::start() {
    data_.ask({});
    themes_.ask({});
    language_.ask({});
}

void PreferenceFollower::follow_appearance() {
    const auto data = data_.value();
    if (!data)
        return;
    appearance_.set_zoom(data->zoom);
    // The zoom needs no plugin, but the theme waits for the plugins' themes, since the stored ids
    // may name one of those.
    if (const auto themes = themes_.value())
        apply_theme(palette_in_use(data->base_theme, data->overlay_themes, *themes));
}

void PreferenceFollower::follow_language() {
    if (const auto language = language_.value())
        set_language(*language);
}

void PreferenceFollower::apply_theme(ThemeDeser palette) {
    // A change of zoom alone also leads here, with an equal palette, and must not read the font
    // again.
    if (palette == palette_)
        return;
    palette_ = std::move(palette);
    backend().log("Applying theme");
    // The work gets its own copy of the palette, as `palette_` may be replaced while the font is
    // read.
    font_reading_.start([this, palette = palette_](const std::stop_token&) -> BackgroundWork::Finish {
        return [this, font = read_theme_font(palette)] {
            appearance_.set_theme(palette_, font);
            backend().log("Theme applied");
        };
    });
}

} // namespace zorv::gui
