#pragma once

#include "app/ops/plugin_results.h"
#include "app/ops/settings.h"
#include "gui/state/query.h"
#include "gui/theme/appearance.h"

#include <QVariantList>

namespace zorv::gui {

/// The general settings: what is stored, under the player's edits. Only `save` stores those.
class SettingsModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// Both built-in themes and the plugins', each { id, name, description, preview }.
    Q_PROPERTY(QVariantList baseThemeOptions READ base_theme_options NOTIFY optionsChanged)
    Q_PROPERTY(QVariantList overlayThemeOptions READ overlay_theme_options NOTIFY optionsChanged)
    Q_PROPERTY(bool edited READ is_edited NOTIFY changed)
    /// A `Language`; the stored one may be neither of those.
    Q_PROPERTY(Language language READ language WRITE set_language NOTIFY changed)
    /// Set it to an empty text to go back to the standard folder.
    Q_PROPERTY(QString gameFolder READ game_folder WRITE set_game_folder NOTIFY changed)
    Q_PROPERTY(QString baseTheme READ base_theme WRITE set_base_theme NOTIFY changed)
    /// In the order in which they are applied.
    Q_PROPERTY(QStringList overlayThemes READ overlay_themes WRITE set_overlay_themes NOTIFY changed)
    Q_PROPERTY(double zoom READ zoom WRITE set_zoom NOTIFY changed)
    Q_PROPERTY(double leastZoom READ least_zoom CONSTANT)
    Q_PROPERTY(double greatestZoom READ greatest_zoom CONSTANT)

public:
    /// Of a fixed type, since it holds any stored language, even one that the window does not name.
    enum Language : int {
        Persian = static_cast<int>(config::Language::Persian),
        English = static_cast<int>(config::Language::AmericanEnglish),
    };
    Q_ENUM(Language)

    QVariantList base_theme_options() const { return theme_options(plugin::ThemeType::Base); }
    QVariantList overlay_theme_options() const { return theme_options(plugin::ThemeType::Overlay); }
    bool is_edited() const;

    Language language() const { return static_cast<Language>(language_.value_or(stored_language())); }
    void set_language(Language language);
    QString game_folder() const;
    void set_game_folder(const QString& folder);
    QString base_theme() const;
    void set_base_theme(const QString& id);
    QStringList overlay_themes() const;
    void set_overlay_themes(const QStringList& ids);
    double zoom() const;
    static double least_zoom() { return Appearance::least_zoom; }
    static double greatest_zoom() { return Appearance::greatest_zoom; }
    /// Rounds to a tenth, except at the upper end of the range.
    void set_zoom(double zoom);

    Q_INVOKABLE void save();
    Q_INVOKABLE void openDataFolder() { backend().run(app::ShowDirectory{app::DirectoryTarget::Data}); }
    Q_INVOKABLE void openConfigFolder() { backend().run(app::ShowDirectory{app::DirectoryTarget::Config}); }
    Q_INVOKABLE void restartOnboarding();

Q_SIGNALS:
    void changed();
    void optionsChanged();
    void saved();

private:
    void start() override;
    app::LauncherData stored() const;
    config::Language stored_language() const;
    QVariantList theme_options(plugin::ThemeType type) const;

    // An edit is set only while it differs from what is stored.
    app::SaveSettings edits_;
    std::optional<config::Language> language_;
    Query<app::FetchLauncherData> data_{*this, [this] { Q_EMIT changed(); }};
    Query<app::FetchPreferences> preferences_{*this, [this] { Q_EMIT changed(); }};
    Query<app::FetchPluginThemes> themes_{*this, [this] { Q_EMIT optionsChanged(); }};
};

} // namespace zorv::gui
