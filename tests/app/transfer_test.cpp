#include "app/ops/instance_transfer.h"

#include "app/ops/item_changes.h"
#include "app/ops/package_install.h"
#include "base/files.h"
#include "net/download.h"
#include "support/app/attended_app.h"
#include "support/pkg/stand_in_modrinth.h"
#include "support/plugin/stand_in_plugin.h"

#include <gmock/gmock.h>

namespace zorv::app {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

class Transfers : public testing::Test {
protected:
    Transfers() {
        app.write_config("{}");
        mover
            .constant("add_instance_transfer_formats",
                      R"([{"id": "box", "import": {}, "export": {}, "migrate": {}}])")
            .recording("import_instance", R"({"format": "box", "config":
                {"type": "client", "version": "9.1", "launch": {"java": "adoptium"}}})");
    }

    config::InstanceConfig stored(std::string id) {
        return app.perform(FetchInstanceConfig{std::move(id)}).value().stored;
    }

    static fs::path path_in(const json::Value& argument, std::string_view key) {
        return to_path(json::read<std::string>(*argument.find(key)));
    }

    test::AttendedApp app;
    test::StandInPlugin mover{app.paths(), "mover"};
};

TEST_F(Transfers, AnImportedInstanceCanBeInstalledAndExported) {
    mover.recording("export_instance");
    const auto box = to_utf8(app.profile.root() / "pack.box");
    write_file(to_path(box), "");
    app.perform(ImportInstance{"box", "new", box});
    EXPECT_EQ(app.failure(ImportInstance{"box", "new", box}), "Instance new already exists");

    app.perform(UpdateInstance{"new"});
    app.perform(ExportInstance{"new", "box", box});
    const auto exported = mover.calls("export_instance").at(0);
    EXPECT_EQ(*exported.find("minecraft_version"), "9.1");
    EXPECT_EQ(path_in(exported, "inst_dir"), app.paths().data / "instances/new/.minecraft");
}

TEST_F(Transfers, AFailedImportTakesAwayOnlyTheFolderThatItMade) {
    mover.failing("import_instance", "Broken box");
    const auto box = to_utf8(app.profile.root() / "pack.box");
    write_file(to_path(box), "");
    const auto instances = app.paths().data / "instances";
    write_file(instances / "old/options.txt", "mine");

    for (const auto* id : {"new", "old"})
        EXPECT_THAT(app.failure(ImportInstance{"box", id, box}), HasSubstr("Broken box"));
    EXPECT_FALSE(path_exists(instances / "new"));
    EXPECT_EQ(read_file(instances / "old/options.txt"), "mine");
    EXPECT_THAT(app.perform(FetchItems{}).instances, testing::IsEmpty());
}

TEST_F(Transfers, AMigrationAddsAllOfItsInstancesOrNone) {
    mover.constant("check_migration", R"({"instances": ["A", "B"]})")
        .recording("migrate_instances",
                   R"({"format": "box", "instances": {)"
                   R"("a": {"type": "client", "version": "9.1"}, )"
                   R"("b": {"type": "client", "version": "9.1"}}})");
    EXPECT_THAT(app.perform(CheckMigration{"box"}), ElementsAre("A", "B"));
    app.perform(MigrateInstances{"box"});
    EXPECT_TRUE(stored("a").imported && stored("b").imported);

    app.perform(DeleteInstance{"a"});
    EXPECT_EQ(app.failure(MigrateInstances{"box"}), "Instance b already exists");
    EXPECT_THAT(app.perform(FetchItems{}).instances, SizeIs(1));
}

TEST_F(Transfers, AModpackBecomesAnInstanceThatItsPluginThenKeepsUpToDate) {
    app.web.serve("https://cdn.example/icon.png", "picture");
    test::StandInModrinth{app.web}.add({.id = "pack",
                                        .type = "modpack",
                                        .versions = {{.game_versions = {"9.1"}, .loaders = {"minecraft"}}},
                                        .icon_url = "https://cdn.example/icon.png"});
    const InstallModpackAsInstance install{PkgRequest::parse("modrinth:pack"), "new"};
    EXPECT_THAT(app.failure(install), HasSubstr("Modpack format mrpack is not supported"));
    EXPECT_FALSE(app.perform(FetchInstanceConfig{"new"}));

    mover.constant("add_modpack_formats", R"([{"id": "mrpack", "name": "Pack", "transfer_format": "box"}])")
        .recording("install_modpack", R"({"name": "Pack", "packages": [], "addons": []})");
    app.back().reload_plugins();
    app.perform(install);
    EXPECT_EQ(read_file(path_in(mover.calls("import_instance").at(0), "source_path")), "pack-1.0.mrpack");
    EXPECT_EQ(stored("new").modpack, "modrinth:pack");
    EXPECT_EQ(read_file(to_path(stored("new").icon.value())), "picture");

    app.perform(UpdateInstance{"new"});
    EXPECT_EQ(read_file(path_in(mover.calls("install_modpack").at(0), "path")), "pack-1.0.mrpack");
}

// The modpack's file and its icon wait out a refusal of their hosts, as the API's requests do, and the player
// sees each wait begin.
TEST_F(Transfers, AModpacksDownloadsShowEachWaitThatTheyTake) {
    const test::ModrinthProject pack{.id = "pack",
                                     .type = "modpack",
                                     .versions = {{.game_versions = {"9.1"}, .loaders = {"minecraft"}}},
                                     .icon_url = "https://cdn.example/icon.png"};
    test::StandInModrinth{app.web}.add(pack);
    const test::WebAnswer refusal{.status = 429, .headers = {{"Retry-After", "1"}}};
    const auto file_url = test::StandInModrinth::file_url(pack, 0);
    const auto file = net::download_text(file_url, net::HttpClient{}, {});
    app.web.serve_in_turn(file_url, {refusal, {.body = file}});
    app.web.serve_in_turn(*pack.icon_url, {refusal, {.body = "picture"}});
    mover.constant("add_modpack_formats", R"([{"id": "mrpack", "name": "Pack", "transfer_format": "box"}])");
    app.perform(InstallModpackAsInstance{PkgRequest::parse("modrinth:pack"), "new"});
    EXPECT_EQ(read_file(to_path(stored("new").icon.value())), "picture");
    std::vector<std::string> lines;
    for (const auto& message : app.events.all<event::Message>())
        lines.push_back(message.contents.default_format());
    for (const auto* url : {file_url.c_str(), pack.icon_url->c_str()}) {
        const auto host = net::Url::parse(url).value().host;
        EXPECT_TRUE(std::ranges::any_of(
            lines,
            [&](const std::string& line) {
                return line.find(host + " asks for no more requests for now: waiting 1 s") !=
                           std::string::npos &&
                       line.find("(until ") != std::string::npos;
            }))
            << host << testing::PrintToString(lines);
    }
}

} // namespace
} // namespace zorv::app
