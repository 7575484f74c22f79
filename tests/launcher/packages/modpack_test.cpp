#include "../installation_fixture.h"
#include "launcher/packages/modpack.h"

namespace zorv::launcher {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

// Content version 0 is for forge, which leaves this instance no valid version; 1 also goes by id1,
// and 2 is what a request without a version gets.
struct Modpack : InstallationFixture {
    Modpack() {
        publish("pack",
                fmt::format(R"({{"properties": {{"content_versions": ["0", "1", "2"]}},
            "relations": {{"bundled": "lamp", "inclusions": "wire"}},
            "addons": {{"pack": {{"kind": "modpack", "modpack_format": "box", "versions": [
                {{"content_versions": "0", "loaders": "forge"}},
                {{"content_versions": "1", "version": "id1", {}}}, {{"content_versions": "2", {}}}]}}}}}})",
                            served("1.box", "pack 1"),
                            served("2.box", "pack 2")));
    }

    /// Puts these mods in place, as the plugin will say that it has.
    void plugin_installs(std::initializer_list<std::string> mods) {
        std::vector<std::string> addons;
        for (const auto& name : mods) {
            const auto file = game / "mods" / name;
            addons.push_back(
                fmt::format(R"({{"kind": "mod", "file_name": {}, "hashes": {{}}, "target_paths": [{}]}})",
                            json::to_text(to_utf8(to_path(name).filename())),
                            json::to_text(to_utf8(file))));
            // The plugin's answer is a fixed text, so the files that it names have to be written
            // here.
            write_file(file, "from the pack");
        }
        plugin.constant("add_modpack_formats", R"([{"id": "box", "name": "Box"}])")
            .recording("install_modpack",
                       R"({"name": "Pack", "packages": ["bulb", "lamp@1"], "addons": [)" +
                           join(addons, ", ") + "]}");
        load_plugins();
    }

    std::string update(std::string_view request) {
        return with_services([&](const PackageServices& services) {
            update_instance_modpack(instance, PkgRequest::parse(request), constants, services, output.job());
        });
    }

    test::StandInPlugin plugin{paths, "boxes"};
};

TEST_F(Modpack, AnUpgradeDeletesOnlyWhatTheOldVersionAloneBroughtToThisInstance) {
    // The last path climbs out of the game's folder, so the upgrade has to leave that file
    // although the new version no longer names it.
    plugin_installs({"kept.jar", "old.jar", "../../outside.jar"});
    write_file(game / "mods/mine.jar", "mine");
    ASSERT_EQ(update("pack@id1"), "no failure");
    const auto first = *locked().modpack;
    EXPECT_EQ(read_file(to_path(first.path)), "pack 1");
    // The pack bundles lamp and the plugin names lamp@1; it is listed once, with the plugin's
    // version.
    EXPECT_THAT(first.packages, ElementsAre("wire", "lamp@1", "bulb"));

    // Another spelling of mods/kept.jar: were it not taken for the same file, the upgrade would
    // delete it.
    plugin_installs({"./kept.jar", "new.jar"});
    ASSERT_EQ(update("pack"), "no failure");
    EXPECT_EQ(read_file(to_path(locked().modpack->path)), "pack 2");
    EXPECT_EQ(*plugin.calls("install_modpack").back().find("old_path"), first.path);
    EXPECT_EQ(files_in("mods"),
              (Files{{"kept.jar", "from the pack"}, {"mine.jar", "mine"}, {"new.jar", "from the pack"}}));
    EXPECT_TRUE(path_exists(profile.root() / "outside.jar"));
}

TEST_F(Modpack, ItsPackagesAreLeftToItAtEveryDepth) {
    publish_mod("bulb");
    publish_mod("wire");
    publish_mod("torch", R"("dependencies": "wire")");
    want({"bulb"});
    install();
    fs::remove(game / "mods/bulb-2.jar");
    plugin_installs({"bulb-2.jar"});
    ASSERT_EQ(update("pack"), "no failure");

    // The player wants bulb directly and torch needs wire, yet the pack has both, so torch alone
    // brings a file.
    want({"bulb", "torch"});
    for (const auto depth : {UpdateDepth::Shallow, UpdateDepth::Full}) {
        install(depth);
        EXPECT_EQ(files_in("mods"), (Files{{"bulb-2.jar", "from the pack"}, {"torch-2.jar", "torch 2"}}));
    }
}

TEST_F(Modpack, SaysWhyItCannotBeInstalled) {
    publish_mod("lamp");
    publish_addon("formless", "modpack", {served("x", "x")});
    EXPECT_EQ(update("pack"), "Modpack format box is not supported. Try installing a plugin for it.");
    EXPECT_EQ(update("lamp"), "Failed to download modpack: Modpack package did not have a modpack addon");
    EXPECT_THAT(update("formless"), EndsWith("Modpack addon did not specify a format"));
    EXPECT_THAT(update("pack@0"), HasSubstr("No valid versions found"));
    EXPECT_THAT(update("pack@9"), HasSubstr("No valid versions found"));

    // The format is known from here on, but the plugin has no install_modpack hook yet.
    plugin.constant("add_modpack_formats", R"([{"id": "box", "name": "Box"}])");
    load_plugins();
    EXPECT_EQ(update("pack"), "Modpack install was not handled by plugin");
    plugin.failing("install_modpack", "Broken box");
    load_plugins();
    EXPECT_THAT(update("pack"), testing::StartsWith("Failed to install modpack"));
    // Checked last, so that it covers each failure above.
    EXPECT_FALSE(path_exists(game / "zorv_lock.json"));
}

} // namespace
} // namespace zorv::launcher
