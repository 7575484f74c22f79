/*
 * Shows and edits the side, game version, loader and datapack folder of a draft, and builds the
 * choices for them. Setters change the draft through the editor, and its change signal leads to
 * `follow_draft`, which asks for the versions and loaders that the options are made from. Getters
 * turn each setting into text and pair it with the inherited one where there is one to show. The
 * option lists are built afresh from the latest answers whenever they are read.
 */
#include "gui/config/game_settings_model.h"

#include "gui/pictures/assets.h"
#include "gui/qt_text.h"

#include <algorithm>

namespace zorv::gui {
namespace {

using config::InstanceConfig;
using config::TemplateConfig;
using Text = std::optional<std::string>;

// The loader kinds that `loader_options` may offer; it leaves out a fetched loader of any other
// kind.
constexpr Loader::Kind client_loaders[] = {Loader::Vanilla,
                                           Loader::Forge,
                                           Loader::NeoForged,
                                           Loader::Fabric,
                                           Loader::Quilt,
                                           Loader::LiteLoader,
                                           Loader::Risugamis,
                                           Loader::Rift,
                                           Loader::Any,
                                           Loader::Other};

// This and the two functions below read one setting as text. They serve both the draft's own
// configuration and `inherited`, so that both are worded alike.
Text side_of(const TemplateConfig& settings) {
    const auto& side = settings.instance.type;
    return side ? Text{to_string(*side)} : std::nullopt;
}

Text version_of(const TemplateConfig& settings) {
    const auto& version = settings.instance.version;
    return version ? Text{version->text()} : std::nullopt;
}

Text loader_of(const TemplateConfig& settings) {
    const auto requirement = settings.get_loader(Side::Client);
    return requirement ? Text{requirement->loader.id()} : std::nullopt;
}

} // namespace

void GameSettingsModel::follow_draft() {
    versions_.ask({include_snapshots_});
    installed_.ask({});
    loaders_.ask({});

    // This is the loader set in the draft itself, the same one whose version `loader_version`
    // shows and `setLoaderVersion` changes.
    const auto requirement = draft().config.get_loader(Side::Client);
    const auto version = draft().effective(&InstanceConfig::version);
    // Loader versions depend on the loader and the game version together, so with either absent
    // there is nothing to ask and the query is withdrawn.
    if (requirement && version)
        loader_versions_.ask({requirement->loader, version->text()});
    else
        loader_versions_.withdraw();
}

void GameSettingsModel::setSide(const QString& side) {
    editor().edit([&](ConfigDraft& draft) {
        draft.config.instance.type = side.isEmpty() ? std::nullopt : std::optional{Side::Client};
    });
}

void GameSettingsModel::setVersion(const QString& version) {
    editor().edit([&](ConfigDraft& draft) {
        draft.config.instance.version =
            version.isEmpty() ? std::nullopt
                              : std::optional{game::MinecraftVersion::parse(version.toStdString())};
    });
}

// The flag is not part of the draft, so no change signal would follow from it. Calling
// `follow_draft` directly asks for the versions again with the new flag.
void GameSettingsModel::toggleSnapshots() {
    include_snapshots_ = !include_snapshots_;
    follow_draft();
}

void GameSettingsModel::setLoader(const QString& id) {
    const auto chosen = to_setting(id);
    // Picking the loader that is already set must not reach the edit below, which would drop its
    // version.
    if (chosen == loader_of(draft().config))
        return;
    // The version is dropped, because one loader's versions mean nothing to another.
    editor().edit([&](ConfigDraft& draft) {
        draft.set_client_loader(chosen ? std::optional{config::parse_loader_requirement(*chosen)}
                                       : std::nullopt);
    });
}

// Changes a copy of the requirement and puts it back whole, so the loader stays as it is. An empty
// text removes just the version, and without a loader of its own the draft has nothing to attach a
// version to.
void GameSettingsModel::setLoaderVersion(const QString& version) {
    auto requirement = draft().config.get_loader(Side::Client);
    if (!requirement)
        return;
    requirement->version =
        version.isEmpty() ? std::nullopt : std::optional{VersionPattern::from_str(version.toStdString())};
    editor().edit([&](ConfigDraft& draft) { draft.set_client_loader(requirement); });
}

void GameSettingsModel::setDatapackFolder(const QString& folder) {
    editor().edit([&](ConfigDraft& draft) { draft.config.instance.datapack_folder = to_setting(folder); });
}

ShownSetting GameSettingsModel::side() const {
    return show_setting(side_of(draft().config), draft().inherited(side_of));
}

ShownSetting GameSettingsModel::version() const {
    return show_setting(version_of(draft().config), draft().inherited(version_of));
}

// A template has the loader setting whatever its side, an instance only while its own side is the
// client.
bool GameSettingsModel::has_loader() const {
    return !draft().is_instance() || draft().config.instance.type == Side::Client;
}

ShownSetting GameSettingsModel::loader() const {
    return show_setting(loader_of(draft().config), draft().inherited(loader_of));
}

// No inherited text is passed, so an unset version shows as neither value nor inherited.
ShownSetting GameSettingsModel::loader_version() const {
    const auto requirement = draft().config.get_loader(Side::Client);
    return show_setting(requirement && requirement->version ? Text{requirement->version->to_string()}
                                                            : std::nullopt,
                        std::nullopt);
}

ShownSetting GameSettingsModel::datapack_folder() const {
    return show_setting(draft().config.instance.datapack_folder,
                        draft().inherited(&InstanceConfig::datapack_folder));
}

// The order is inherit, the moving choices, the installed versions, then the rest. Until a query
// has answered, its part is simply left out.
QVariantList GameSettingsModel::version_options() const {
    QVariantList options{inherit_option(),
                         make_option("latest",
                                     "Latest",
                                     "star",
                                     "Always pick the latest stable version when the instance is updated")};
    if (include_snapshots_)
        options.append(make_option("latest_snapshot",
                                   "Latest Snapshot",
                                   "star",
                                   "Always pick the latest snapshot version when the instance is updated"));

    const auto installed = installed_.value() ? to_qt_list(*installed_.value()) : QStringList{};
    for (const auto& id : installed)
        options.append(make_option(id, id + " (installed)", "check"));
    // Runs backwards, so the last fetched version is listed first, and skips installed ones to
    // avoid listing them twice. With 1.19, 1.20 and 1.21 fetched and 1.20 installed, the list
    // continues "1.20 (installed)", 1.21, 1.19.
    if (const auto all = versions_.value())
        for (auto version = all->rbegin(); version != all->rend(); ++version)
            if (const auto id = to_qt(*version); !installed.contains(id))
                options.append(make_option(id, id, "tag"));
    return options;
}

QVariantList GameSettingsModel::loader_options() const {
    QVariantList options{inherit_option()};
    if (const auto loaders = loaders_.value()) {
        for (const auto& loader : *loaders) {
            const auto id = to_qt(loader.id());
            auto option = make_option(id, to_qt(loader.display_name()));
            // Has to precede the check for duplicates, which compares whole options. Without the
            // picture, an option would never equal one already in the list.
            option.insert("picture", Assets::loaderPicture(id));
            if (std::ranges::count(client_loaders, loader.kind()) > 0 && !options.contains(option))
                options.append(option);
        }
    }
    return options;
}

// Keeps the fetched order. While no versions are known, inheriting is the only choice.
QVariantList GameSettingsModel::loader_version_options() const {
    QVariantList options{inherit_option()};
    if (const auto versions = loader_versions_.value())
        for (const auto& version : to_qt_list(*versions))
            options.append(make_option(version, version, "tag"));
    return options;
}

} // namespace zorv::gui

#include "moc_game_settings_model.cpp"
