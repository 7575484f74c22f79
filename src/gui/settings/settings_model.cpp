/*
 * Shows each setting as the stored value with the player's unsaved edit on top, and writes the
 * edits out on request. Three queries, asked in `start`, bring the launcher data, the preferences
 * and the plugins' themes; until they answer, the getters fall back to defaults. Setters touch no
 * file: they record an edit, or drop it when it matches the stored value, and emit `changed`.
 * `save` writes the launcher data first and the language second, and `saved` is emitted only after
 * both succeed.
 */
#include "gui/settings/settings_model.h"

#include "app/minecraft_dir.h"
#include "gui/qt_text.h"
#include "gui/shell/preference_follower.h"
#include "gui/state/front_state.h"
#include "gui/theme/theme_choice.h"
#include "gui/theme/ui_language.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace zorv::gui {
namespace {

constexpr auto default_theme = "dark";

// Makes the edit to keep for a chosen value. With "dark" stored, choosing "light" gives "light",
// and choosing "dark" again gives nullopt, which takes the earlier edit back.
template <class T>
std::optional<T> if_different(T value, const T& stored) {
    return value == stored ? std::nullopt : std::optional{std::move(value)};
}

/// Calls `stored` once the language is on disk, so that the dialog closes only on what was kept.
void save_language(std::optional<config::Language> language, Backend& backend, FrontState& front,
                   std::function<void()> stored) {
    const auto saved = [&front, stored = std::move(stored)] {
        front.push_toast(Toast::said(ToastKind::Success, saying(window_msg::Saved)));
        stored();
    };
    // Without a language edit there is no second file to write, so the success is told at once.
    if (!language)
        return saved();
    backend.run(app::Toasted<app::SavePreferences>{{*language},
                                                   app::Toasts::said(saying(window_msg::FailedToSaveConfig))},
                &front,
                [language = *language, saved](const auto& outcome) {
                    if (outcome.error)
                        return;
                    // At once, and not when the stored language is read again, so that the toast says it
                    // already.
                    set_language(language);
                    saved();
                });
}

} // namespace

void SettingsModel::start() {
    data_.ask({});
    preferences_.ask({});
    themes_.ask({});
}

// Default launcher data stands in until the query has answered, so the getters and setters can be
// called at any time.
app::LauncherData SettingsModel::stored() const {
    const auto data = data_.value();
    return data ? *data : app::LauncherData{};
}

// Until the preferences are read, the language that the window shows now is the best answer, and
// it can only be one of two.
config::Language SettingsModel::stored_language() const {
    if (const auto language = preferences_.value())
        return *language;
    return UiLanguage::instance().is_persian() ? config::Language::Persian
                                               : config::Language::AmericanEnglish;
}

QVariantList SettingsModel::theme_options(plugin::ThemeType type) const {
    const auto themes = themes_.value();
    QVariantList options;
    for (const auto& theme : offered_themes(type, themes ? *themes : std::span<const plugin::Theme>{}))
        options.append(QVariantMap{{"id", to_qt(theme.id)},
                                   {"name", to_qt(theme.name)},
                                   {"description", to_qt(theme.description)},
                                   {"preview", theme_values(theme.preview)}});
    return options;
}

// Looking for set edits is enough, since each setter clears its edit when the value returns to the
// stored one.
bool SettingsModel::is_edited() const {
    return language_ || edits_.base_theme || edits_.overlay_themes || edits_.zoom || edits_.game_folder;
}

void SettingsModel::set_language(Language language) {
    language_ = if_different(static_cast<config::Language>(language), stored_language());
    Q_EMIT changed();
}

// An empty edit differs from no edit. With "/games" stored, an edit of "" hides it, and the
// standard folder is shown in its place; without an edit, "/games" is shown.
QString SettingsModel::game_folder() const {
    auto folder = edits_.game_folder.value_or(stored().custom_minecraft_dir.value_or(""));
    if (folder.empty())
        ignore_failure("without a home folder the game folder is shown empty",
                       [&] { folder = to_utf8(app::minecraft_dir()); });
    return to_qt(folder);
}

void SettingsModel::set_game_folder(const QString& folder) {
    edits_.game_folder = if_different(folder.toStdString(), stored().custom_minecraft_dir.value_or(""));
    Q_EMIT changed();
}

QString SettingsModel::base_theme() const {
    return to_qt(edits_.base_theme.value_or(stored().base_theme.value_or(default_theme)));
}

void SettingsModel::set_base_theme(const QString& id) {
    edits_.base_theme = if_different(id.toStdString(), stored().base_theme.value_or(default_theme));
    Q_EMIT changed();
}

QStringList SettingsModel::overlay_themes() const {
    return to_qt_list(edits_.overlay_themes.value_or(stored().overlay_themes));
}

void SettingsModel::set_overlay_themes(const QStringList& ids) {
    edits_.overlay_themes = if_different(from_qt_list(ids), stored().overlay_themes);
    Q_EMIT changed();
}

// Rounds to hundredths, so that a stored 1.234 shows as 1.23, then keeps the result within the
// range that the window supports.
double SettingsModel::zoom() const {
    const auto hundredths = std::round(edits_.zoom.value_or(stored().zoom) * 100);
    return std::clamp(hundredths / 100, least_zoom(), greatest_zoom());
}

void SettingsModel::set_zoom(double zoom) {
    // Clamping comes after rounding, so the result cannot leave the range even if the nearest
    // tenth lies outside it. Within the range, 1.26 becomes 1.3.
    const auto rounded = std::clamp(std::round(zoom * 10) / 10, least_zoom(), greatest_zoom());
    edits_.zoom = if_different(rounded, stored().zoom);
    Q_EMIT changed();
}

// The callback takes copies of the language and references to the backend and front, not to the
// model's members, and reaches the model only through a QPointer, which turns null when the model
// is destroyed.
void SettingsModel::save() {
    // The dialog may be closed before the first file is written; the second still has to follow. It stays
    // open, with every edit, until both are written.
    const auto finish = [self = QPointer{this}, language = language_, &backend = backend(), &front = front()](
                            const auto& outcome) {
        if (outcome.error)
            return;
        save_language(language, backend, front, [self] {
            if (self)
                Q_EMIT self->saved();
        });
    };
    backend().run(
        app::Toasted<app::SaveSettings>{edits_,
                                        app::Toasts::said(saying(window_msg::FailedToWriteLauncherData))},
        &front(),
        finish);
}

void SettingsModel::restartOnboarding() {
    front().set_modal(modal::Onboarding{});
}

} // namespace zorv::gui

#include "moc_settings_model.cpp"
