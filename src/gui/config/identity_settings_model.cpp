/*
 * Shows and edits what identifies an instance or template: its icon, name, id, parents and source
 * plugin. Setters write to the draft through the editor, and getters read it back. The choices of
 * parents and plugins come from queries that `follow_draft` asks.
 */
#include "gui/config/identity_settings_model.h"

#include "config/ids.h"
#include "gui/pictures/assets.h"
#include "gui/qt_text.h"

namespace zorv::gui {

using config::InstanceConfig;

void IdentitySettingsModel::follow_draft() {
    items_.ask({});
    // Plugins are asked for only during creation; without an answer, `plugin_options` offers just
    // "None".
    if (draft().target.creating)
        plugins_.ask({.for_templates = !draft().is_instance()});
}

void IdentitySettingsModel::setIcon(const QString& icon) {
    editor().edit([&](ConfigDraft& draft) { draft.config.instance.icon = to_setting(icon); });
}

void IdentitySettingsModel::setName(const QString& name) {
    editor().edit([&](ConfigDraft& draft) {
        draft.config.instance.name = to_setting(name);
        // While an item is being created, its id follows the name until the user types an id. An
        // existing item keeps its id when it is renamed.
        if (draft.target.creating && !id_typed_)
            draft.id = config::sanitize_id(name.toStdString());
    });
}

void IdentitySettingsModel::setItemId(const QString& id) {
    // Stays set from here on, so later changes of the name no longer overwrite the id, even if it
    // was emptied.
    id_typed_ = true;
    editor().edit([&](ConfigDraft& draft) { draft.id = id.toStdString(); });
}

void IdentitySettingsModel::setParents(const QStringList& ids) {
    editor().edit([&](ConfigDraft& draft) { draft.config.instance.from = from_qt_list(ids); });
}

void IdentitySettingsModel::setSourcePlugin(const QString& id) {
    editor().edit([&](ConfigDraft& draft) { draft.config.instance.source_plugin = to_setting(id); });
}

ShownSetting IdentitySettingsModel::icon() const {
    return show_setting(draft().config.instance.icon, draft().inherited(&InstanceConfig::icon));
}

ShownSetting IdentitySettingsModel::name() const {
    return show_setting(draft().config.instance.name, draft().inherited(&InstanceConfig::name));
}

QString IdentitySettingsModel::item_id() const {
    return to_qt(draft().id);
}

QStringList IdentitySettingsModel::parents() const {
    return to_qt_list(draft().config.instance.from);
}

ShownSetting IdentitySettingsModel::source_plugin() const {
    return show_setting(draft().config.instance.source_plugin, std::nullopt);
}

QVariantList IdentitySettingsModel::parent_options() const {
    // Without the fetched items, every chosen parent would be reported as missing.
    const auto items = items_.value();
    if (!items)
        return {};

    QVariantList options;
    // Starts with all chosen parents, and each template offered is struck off. With parents a and
    // b and templates a and c, the options are a and c, then b with a warning.
    auto missing = parents();
    for (const auto& item : items->templates) {
        // A template cannot inherit from itself; the base template is a parent like any other.
        if (!draft().is_instance() && item.kind == app::ConfigKind::Template && item.id == draft().target.id)
            continue;
        options.append(make_option(to_qt(item.id), to_qt(item.name.value_or(item.id)), "diagram"));
        missing.removeAll(to_qt(item.id));
    }
    // Without an option they could never be taken out.
    for (const auto& id : missing)
        options.append(make_option(id, id, "warning", "Template does not exist"));
    return options;
}

QVariantList IdentitySettingsModel::plugin_options() const {
    // Says "None" and not "Inherit", as `source_plugin` shows no inherited value.
    QVariantList options{make_option({}, "None")};
    if (const auto plugins = plugins_.value()) {
        for (const auto& plugin : *plugins) {
            const auto id = to_qt(plugin.id);
            auto option =
                make_option(id, to_qt(plugin.metadata.name.value_or(plugin.id)), Assets::pluginIcon(id));
            option.insert("picture", Assets::pluginPicture(id));
            options.append(option);
        }
    }
    return options;
}

} // namespace zorv::gui

#include "moc_identity_settings_model.cpp"
