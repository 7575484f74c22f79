/*
 * Lists either the installed plugins or the available ones that are not installed yet, and lets
 * the player change them. rebuild() makes the rows anew from the two queries, the fetched versions
 * and the set of busy plugins, so whatever alters one of these must call it afterwards.
 * Installing, enabling, disabling and uninstalling all pass through change(), which keeps a plugin
 * marked busy until the back end answers.
 */
#include "gui/settings/plugin_settings_model.h"

#include "gui/failure_text.h"
#include "gui/qt_text.h"

#include <algorithm>

namespace zorv::gui {

void PluginSettingsModel::start() {
    local_.ask({});
    remote_.ask({});
}

void PluginSettingsModel::set_shows_available(bool shown) {
    shows_available_ = shown;
    rebuild();
}

void PluginSettingsModel::rebuild() {
    // Rows, loading and failure all come from the same one of the two queries, so an error in the
    // other list is not shown here.
    const auto plugins = shows_available_ ? remote_.value() : local_.value();
    const auto* error = shows_available_ ? remote_.error() : local_.error();
    loading_ = !plugins && !error;
    failure_ = error ? shown_failure(*error) : QString{};
    QList<QVariantMap> rows;
    if (plugins)
        for (const auto& plugin : *plugins)
            if (!shows_available_ || !is_installed(plugin.id))
                rows.append(row_of(plugin));
    rows_.assign(std::move(rows));
    Q_EMIT changed();
}

bool PluginSettingsModel::is_installed(const std::string& id) const {
    const auto installed = local_.value();
    // While the installed list has not arrived nothing counts as installed, so the available list
    // then leaves no plugin out.
    return installed && std::ranges::find(*installed, id, &app::PluginInfo::id) != installed->end();
}

QVariantMap PluginSettingsModel::row_of(const app::PluginInfo& plugin) const {
    // The available list does not look at the enabled flag: a plugin that is not enabled reads
    // "Disabled" among the installed ones, but "Official" or "Unofficial" among the available
    // ones.
    const bool disabled = !shows_available_ && !plugin.enabled;
    const auto* origin = plugin.official ? "Official" : "Unofficial";
    return {{"id", to_qt(plugin.id)},
            {"title", to_qt(plugin.metadata.name.value_or(plugin.id))},
            {"description", to_qt(plugin.metadata.description.value_or(""))},
            {"documentation", to_qt(plugin.metadata.documentation.value_or(""))},
            {"status", disabled ? "Disabled" : origin},
            {"official", plugin.official},
            {"disabled", disabled},
            {"busy", busy_.contains(plugin.id)},
            {"version", to_qt(plugin.version.value_or(""))},
            {"versions", version_options(plugin)}};
}

// The order is "Any", the releases as fetched, then the plugin's own version if it is not among
// them. With releases 1.1 and 1.3 and an own version 1.2, the labels are Any, 1.1, 1.3, 1.2.
QVariantList PluginSettingsModel::version_options(const app::PluginInfo& plugin) const {
    QVariantList options{QVariantMap{{"value", ""}, {"label", "Any"}, {"icon", "tag"}}};
    const auto offer = [&](const std::string& version, const char* icon) {
        options.append(QVariantMap{{"value", to_qt(version)}, {"label", to_qt(version)}, {"icon", icon}});
    };
    // Versions are fetched per plugin and only on request, so there may be no query yet, or one
    // without an answer; both leave the releases null.
    const auto query = versions_.find(plugin.id);
    const auto released = query == versions_.end() ? nullptr : query->second.value();
    if (released)
        for (const auto& version : *released)
            offer(version, "download");
    // The select shows the plugin's own version, so that is an option even if no release has it.
    if (plugin.version && (!released || std::ranges::count(*released, *plugin.version) == 0))
        offer(*plugin.version, "tag");
    return options;
}

void PluginSettingsModel::requestVersions(const QString& id) {
    // try_emplace keeps a query that is already there, so a repeated request asks it again instead
    // of replacing it and losing its answer.
    auto& [key, query] = *versions_.try_emplace(id.toStdString(), *this, [this] { rebuild(); }).first;
    query.ask({key});
}

/// Two changes to one plugin would fight over its folder, so the second is dropped.
template <app::Operation Op>
void PluginSettingsModel::change(Op operation) {
    // Copied before the operation is moved away, and captured by value below, since the answer
    // comes after this method has returned.
    const auto id = operation.id;
    // insert() reports false for an id that is already in the set, which means a change is under
    // way.
    if (!busy_.insert(id).second)
        return;
    backend().run(std::move(operation), this, [this, id](const auto&) {
        // Must come before the rebuild, or the row would stay busy. The outcome is not looked at,
        // so a failed change frees the plugin too.
        busy_.erase(id);
        rebuild();
    });
    // Shows the plugin as busy right away, without waiting for the answer.
    rebuild();
}

// An empty version is sent as no version at all, not as an empty string.
void PluginSettingsModel::install(const QString& id, const QString& version) {
    change(app::InstallPlugin{id.toStdString(),
                              version.isEmpty() ? std::nullopt : std::optional{version.toStdString()}});
}

void PluginSettingsModel::enable(const QString& id) {
    change(app::EnablePlugin{id.toStdString()});
}

void PluginSettingsModel::disable(const QString& id) {
    change(app::DisablePlugin{id.toStdString()});
}

void PluginSettingsModel::uninstall(const QString& id) {
    change(app::UninstallPlugin{id.toStdString()});
}

} // namespace zorv::gui

#include "moc_plugin_settings_model.cpp"
