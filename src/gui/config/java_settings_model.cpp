/*
 * Shows and changes the Java setting of a draft config, a single text that holds either the id of
 * a kind or a path. `choose` and `setPath` both write it through `set_java`, after setting
 * `typing_`, which decides whether a text that spells a kind still counts as a path.
 * `follow_draft` asks for the plugins' kinds and, when the text is a path, looks in the background
 * whether it exists.
 */
#include "gui/config/java_settings_model.h"

#include "base/files.h"
#include "game/java/kind.h"
#include "gui/qt_text.h"

#include <algorithm>

namespace zorv::gui {
namespace {

using Source = game::JavaInstallationKind::Source;

struct KindLooks {
    const char* label;
    const char* icon;
    const char* description = "";
};

KindLooks looks_of(Source source) {
    switch (source) {
    case Source::Auto: return {"Auto", "star", "Automatically select the best Java installation"};
    case Source::System: return {"System", "gear", "Find Java on your system"};
    case Source::Adoptium: return {"Adoptium", "box", "Use Adoptium Java"};
    case Source::Zulu: return {"Zulu", "box", "Use Azul Zulu Java"};
    case Source::Custom: break;
    }
    return {"Custom", "folder"};
}

} // namespace

void JavaSettingsModel::follow_draft() {
    plugin_kinds_.ask({});
    if (!is_custom())
        return;
    path_check_.start([this, path = *java()](const std::stop_token&) -> BackgroundWork::Finish {
        // The existence test runs in the capture, so it belongs to the background work; what is
        // returned only stores the answer and announces it.
        return [this, missing = !path_exists(to_path(path))] {
            path_missing_ = missing;
            Q_EMIT changed();
        };
    });
}

void JavaSettingsModel::choose(const QVariant& choice) {
    // Read before `typing_` is reset, since `is_custom` depends on it. Picking the empty option
    // while a path is set clears the setting, so it inherits again.
    const bool custom_again = is_custom() && choice.toString().isEmpty();
    typing_ = false;
    set_java(choice.isNull() || custom_again ? std::nullopt : std::optional{choice.toString().toStdString()});
}

void JavaSettingsModel::setPath(const QString& path) {
    typing_ = true;
    set_java(path.toStdString());
}

void JavaSettingsModel::set_java(std::optional<std::string> java) {
    editor().edit([&](ConfigDraft& draft) { draft.config.instance.launch.java = std::move(java); });
}

// While `plugin_kinds_` has no value, a plugin's id is not recognised and counts as a path.
bool JavaSettingsModel::is_kind(const std::string& text) const {
    const auto from_plugins = plugin_kinds_.value();
    return find_named(game::JavaInstallationKind::built_in(), text) ||
           (from_plugins && std::ranges::count(*from_plugins, text, &plugin::JavaTypeInfo::id) > 0);
}

ShownSetting JavaSettingsModel::choice() const {
    auto inherited = draft().inherited([](const auto& parent) { return parent.instance.launch.java; });
    // An inherited path matches no entry of `options`, so it becomes the empty text, which is the
    // value of the custom entry.
    if (inherited && !is_kind(*inherited))
        inherited = "";
    return show_setting(is_custom() ? "" : java(), inherited);
}

QVariantList JavaSettingsModel::options() const {
    QVariantList options{inherit_option()};
    for (const auto& [name, source] : game::JavaInstallationKind::built_in()) {
        const auto looks = looks_of(source);
        options.append(make_option(to_qt(name), looks.label, looks.icon, looks.description));
    }
    if (const auto from_plugins = plugin_kinds_.value())
        for (const auto& kind : *from_plugins)
            options.append(make_option(to_qt(kind.id), to_qt(kind.name), "box"));
    const auto custom = looks_of(Source::Custom);
    options.append(make_option("", custom.label, custom.icon));
    return options;
}

QString JavaSettingsModel::path() const {
    return to_qt(is_custom() ? *java() : "");
}

} // namespace zorv::gui

#include "moc_java_settings_model.cpp"
