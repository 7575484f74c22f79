/*
 * Makes up a small world that hangs together: the web side publishes versions, projects, packages
 * and plugins, and the profile side writes a configuration that names some of them. The two sides
 * meet only through ids, such as version 10.1, project 2 and the package `backpack`, so a change
 * to one side must be followed in the other. Both take plugin contents from the same helper, so an
 * installed plugin matches its published copy. The address of the registry and that of the
 * repository reach the launcher through the JSON that is returned for the runtime configuration.
 */
#include "furnishings.h"

#include "app/launcher_data.h"
#include "app/ops/plugins.h"
#include "base/files.h"
#include "launcher/configuration/config_file.h"
#include "plugin/plugins_config.h"
#include "support/base/archive_builder.h"
#include "support/pkg/stand_in_modrinth.h"
#include "support/pkg/stand_in_repository.h"
#include "support/plugin/stand_in_registry.h"

#include <fmt/format.h>

#include <set>

namespace zorv::sandbox {
namespace {

using test::StandInMojang;

// Used both to publish the registry and in the returned configuration, which must agree.
constexpr auto registry_url = "https://plugins.example.org/verified.json";
/// The first is that of the example instance in a new profile.
const std::vector<std::string> releases{"1.21.11", "9.1", "9.2", "9.3", "10.0", "10.1"};

void publish_versions(StandInMojang& mojang) {
    // Takes new metadata on each call, so that no version carries over what was set for another.
    const auto publish = [&](const std::string& id, std::string type) {
        auto metadata = mojang.new_metadata();
        metadata.set("id", id);
        mojang.publish(id, metadata, std::move(type));
    };
    // The week is raised before it is used: 99w11a comes before 1.21.11, 99w12a before 9.1, and so
    // on to 99w16a before 10.1.
    for (int week = 10; const auto& id : releases) {
        publish(fmt::format("99w{}a", ++week), "snapshot");
        publish(id, "release");
    }
    // As old as the versions that read their sounds from the game folder.
    auto old = mojang.old_metadata();
    old.set("assetIndex", mojang.serve_assets(StandInMojang::usual_assets(), true));
    mojang.publish(StandInMojang::old_version, old);
}

/// A picture in a colour of its own for each seed.
std::string serve_picture(test::StandInWeb& web, unsigned seed, int width) {
    // Seed and width are both part of the address, so a picture replaces another only if both are
    // the same.
    auto url = fmt::format("https://cdn.modrinth.com/pictures/{}-{}.svg", seed, width);
    // The mask keeps each colour channel within 0x7f and the sum adds 0x40, so channels stay
    // between 0x40 and 0xbf and never carry into the next. Seed 1 gives 0x1e3779 after the mask
    // and the colour #5e77b9. The drawing is 640 wide and is not scaled, so a width of 360 cuts
    // off its right side and leaves a square icon.
    web.serve(url,
              fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="360">)"
                          R"(<rect width="640" height="360" fill="#{:06x}"/><path d="M0 360 130 140 210 270 )"
                          R"(260 200 360 360zM250 60h50v50h-50z" fill="#fff" opacity=".6"/></svg>)",
                          width,
                          0x404040 + (seed * 0x9e3779 & 0x7f7f7f)));
    return url;
}

/// A player's head of eight by eight blocks, as the avatar service draws one.
std::string serve_head(test::StandInWeb& web) {
    std::string url = "https://mc-heads.net/head/player.svg";
    web.serve(
        url,
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 8 8" )"
        R"(shape-rendering="crispEdges"><path fill="#b4845c" d="M0 0h8v8H0z"/>)"
        R"(<path fill="#3b2a1e" d="M0 0h8v2H0zM0 2h1v1H0zM7 2h1v1H7z"/>)"
        R"(<path fill="#fff" d="M1 4h1v1H1zM5 4h1v1H5z"/><path fill="#3f5fa8" d="M2 4h1v1H2zM6 4h1v1H6z"/>)"
        R"(<path fill="#8a5a3c" d="M3 5h2v1H3z"/><path fill="#6b3f2a" d="M2 6h4v1H2z"/></svg>)");
    return url;
}

// Derives everything from the number, which must not be zero because the downloads are divided by
// it. Number 2 becomes PROJ0002 with the slug project-2, the category adventure and 1'250'000
// downloads.
test::ModrinthProject make_project(test::StandInWeb& web, unsigned number, std::string_view title,
                                   const std::string& type) {
    // A type that is missing here makes `at` throw below, so a new type needs its loaders added
    // first.
    const std::map<std::string, std::vector<std::string>> loaders{{"mod", {"fabric", "quilt"}},
                                                                  {"modpack", {"fabric"}},
                                                                  {"resourcepack", {"minecraft"}},
                                                                  {"shader", {"iris"}}};
    test::ModrinthProject project{
        .id = fmt::format("PROJ{:04}", number),
        .slug = fmt::format("project-{}", number),
        .title = std::string{title},
        .type = type,
        .versions = {},
        .description = fmt::format("{} makes every evening in your world a little more memorable.", title),
        .body =
            fmt::format("# {}\n\nA **made-up** project with a [link](https://example.org).\n\n## Features\n\n"
                        "- Light on memory\n- Set up in `options.txt`\n\n> Back your worlds up first.",
                        title),
        .categories = {number % 2 == 0 ? "adventure" : "decoration"},
        .icon_url = serve_picture(web, number, 360),
        .gallery = {serve_picture(web, number + 100, 640), serve_picture(web, number + 200, 640)},
        .downloads = 2'500'000 / number};
    for (const auto* version : {"1.0.0", "1.1.0", "2.0.0-beta"})
        project.versions.push_back(
            {.number = version, .game_versions = releases, .loaders = loaders.at(type)});
    // Marks the last of the versions just added, 2.0.0-beta, so it must stay at the end of that
    // list.
    project.versions.back().type = "beta";
    // Every other mod needs the first.
    if (type == "mod" && number % 2 == 0)
        for (auto& version : project.versions)
            version.dependencies = {{"PROJ0001"}};
    return project;
}

void publish_projects(test::StandInWeb& web) {
    test::StandInModrinth modrinth{web};
    // Counts on across all types, and the order settles who gets which number: 1 to 8 are the Cosy
    // mods, 9 to 11 the Cosy textures, skies and expedition, and 12 is Wandering Lanterns. The
    // last is 55, which keeps the picture seeds, offset by 100 and 200, apart. The profile asks
    // for number 2, Cosy Rivers, so anything put before it would change what that instance
    // installs.
    unsigned number = 0;
    for (const auto* first : {"Cosy", "Wandering", "Tidy", "Ancient", "Bright"}) {
        for (const auto* second :
             {"Lanterns", "Rivers", "Chests", "Ruins", "Meadows", "Railways", "Bees", "Maps"})
            modrinth.add(make_project(web, ++number, fmt::format("{} {}", first, second), "mod"));
        modrinth.add(make_project(web, ++number, fmt::format("{} Textures", first), "resourcepack"));
        modrinth.add(make_project(web, ++number, fmt::format("{} Skies", first), "shader"));
        modrinth.add(make_project(web, ++number, fmt::format("{} Expedition", first), "modpack"));
    }
}

/// A plugin's folder below `plugins/`; one that has none there is only a name.
std::vector<test::Member> plugin_files(const std::string& id) {
    const auto folder = to_path(ZORV_SANDBOX_PLUGINS) / to_path(id);
    if (!path_exists(folder))
        return {
            {"plugin.json",
             fmt::format(R"({{"id": "{0}", "name": "{0}", "description": "A stand-in", "version": "1.0.0"}})",
                         id)}};
    // Names are kept relative to the plugin's folder, so that they fit an archive as well as a
    // folder in a profile.
    std::vector<test::Member> files;
    for (const auto& name : test::files_below(folder))
        files.push_back({name, read_file(folder / to_path(name))});
    return files;
}

void publish_plugins(test::StandInWeb& web) {
    // A set, so that a default plugin that also has a folder is published once. Those without a
    // folder still get published, with a lone plugin.json.
    std::set<std::string> ids{app::default_plugins.begin(), app::default_plugins.end()};
    for (const auto& folder : fs::directory_iterator{to_path(ZORV_SANDBOX_PLUGINS)})
        ids.insert(to_utf8(folder.path().filename()));
    test::StandInRegistry registry{web, registry_url};
    for (const auto& id : ids)
        registry.publish(id, "1.0.0", plugin_files(id));
}

} // namespace

std::string furnish_web(test::GameServices& world) {
    publish_versions(world.mojang);
    publish_projects(world.web);
    publish_plugins(world.web);
    // The head is served while the argument is worked out, so the redirect has somewhere to lead
    // from the start.
    world.web.serve_answer(fmt::format("https://mc-heads.net/avatar/{}", test::StandInMicrosoft::player_uuid),
                           test::WebAnswer::redirect(serve_head(world.web)));

    test::StandInRepository repository{world.web};
    repository.describe_as({.name = "Village Market"})
        .add_mod("compass")
        .add_mod("backpack", {{"1.0"}, {"1.1"}});
    // The doubled braces come out as single ones. The addresses are put in as they are, without
    // JSON escaping.
    return fmt::format(
        R"({{"plugin_registry_url": "{}", "repositories": [{{"id": "std", "url": "{}", "enabled": true}}]}})",
        registry_url,
        repository.url());
}

void furnish_profile(const Paths& paths, test::StandInMicrosoft& microsoft) {
    // Written straight into the plugin folder and then enabled, so these four are there without a
    // download from the registry.
    for (const std::string id : {"fabric_quilt", "modrinth", "themes", "toolbox"}) {
        for (const auto& file : plugin_files(id))
            write_file(paths.plugins / to_path(id) / to_path(file.name), file.contents);
        plugin::enable_plugin(id, paths.config);
    }
    write_file(launcher::get_config_path(paths), R"({
        "accounts": {"me": {"type": "microsoft"}, "guest": {"type": "microsoft"}},
        "default_account": "me",
        "templates": {"modded": {"name": "Modded", "type": "client", "version": "10.1", "loader": "fabric"}},
        "instances": {
            "survival": {"name": "Survival", "type": "client", "version": "10.1"},
            "rivers": {"name": "River Valley", "from": "modded", "icon": "builtin:/icons/fabric.png",
                       "packages": ["modrinth:project-2.PROJ0002", "backpack"]},
            "classic": {"name": "Classic", "type": "client", "version": "0.9 Classic"}
        },
        "preferences": {"language": "american_english"}
    })");
    // Only `me` gets a stored login, while `guest` is an account without one. The name must match
    // the default account above and the current account below.
    microsoft.store_login(paths, "me");
    app::LauncherData::change(
        paths.internal,
        [](app::LauncherData& data) {
            data.launcher_opened_before = true;
            data.current_account = "me";
        },
        json::IfDamaged::refuse());
}

} // namespace zorv::sandbox
