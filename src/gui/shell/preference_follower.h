#pragma once

#include "app/ops/plugin_results.h"
#include "app/ops/settings.h"
#include "gui/background_work.h"
#include "gui/state/query.h"
#include "gui/theme/appearance.h"

namespace zorv::gui {

void set_language(config::Language language);

/// Keeps the window's theme, zoom and language as they are stored, whoever changes them.
class PreferenceFollower : public zorv::gui::ViewModel {
public:
    /// Applies `first` at once, as far as it needs no plugin.
    PreferenceFollower(Appearance& appearance, const app::LauncherData& first);

private:
    void start() override;
    void follow_appearance();
    void follow_language();
    void apply_theme(ThemeDeser palette);

    Appearance& appearance_;
    ThemeDeser palette_;
    BackgroundWork font_reading_;
    Query<app::FetchLauncherData> data_{*this, [this] { follow_appearance(); }};
    Query<app::FetchPluginThemes> themes_{*this, [this] { follow_appearance(); }};
    Query<app::FetchPreferences> language_{*this, [this] { follow_language(); }};
};

} // namespace zorv::gui
