#include "launcher/lifecycle/import_export.h"

#include "../configuration_fixture.h"
#include "config/ids.h"
#include "launcher/configuration/config.h"
#include "launcher/instances/data_lock.h"
#include "launcher/instances/lockfile.h"
#include "platform/file_system.h"

namespace zorv::launcher {
namespace {

using test::failure_of;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;

class Transfer : public ConfigurationFixture {
protected:
    Transfer() {
        // `main` can be transferred, while `broken` lacks even a type. Its ID still counts as
        // taken, which the refused imports rely on.
        configure(R"({"instances": {"main": {"type": "client", "version": "1.21"}, "broken": {}}})");
        write_file(source, "");
        // Both plugins declare `zip`, here without support for anything and below with it, so a
        // transfer has to reach the plugin that can do the work. `idle` gets no support from
        // either.
        test::StandInPlugin{paths, "earlier"}.constant("add_instance_transfer_formats",
                                                       R"([{"id": "zip"}, {"id": "idle"}])");
        mover.constant("add_instance_transfer_formats",
                       R"([{"id": "sided", "import": {}, "needs_import_side": true},
            {"id": "zip", "export": {}, "migrate": {}, "import": {"mods": "plugin_unsupported", "launch_settings": "format_unsupported"}}])");
    }

    // Plugins are loaded first because reading the configuration takes them. Messages from loading
    // are dropped, so that a test can match the transfer's own output exactly.
    Config loaded_config() {
        load_plugins();
        auto config = Config::load(paths, plugins, {}, Warnings::Hide, job);
        output.clear();
        return config;
    }

    config::InstanceConfig run_import(const ImportRequest& request) {
        const Config config = loaded_config();
        return import_instance(request, get_transfer_formats(plugins, job), config, plugins, job);
    }

    void run_export(const fs::path& destination) {
        const Config config = loaded_config();
        export_instance(config.instances.at("main"),
                        "zip",
                        destination,
                        get_transfer_formats(plugins, job),
                        plugins,
                        job);
    }

    config::InstanceConfigs run_migration(const MigrationRequest& request) {
        const Config config = loaded_config();
        return migrate_instances(request, get_transfer_formats(plugins, job), config, plugins, job);
    }

    test::StandInPlugin mover{paths, "mover"};
    const fs::path source = profile.root() / "pack.zip";
    const Job job = output.job();
};

TEST_F(Transfer, AnImportWarnsOfWhatIsLostAndHandsThePluginANewFolder) {
    mover.recording("import_instance", R"({"format": "zip", "config": {"name": "Imported"}})");
    // The path goes through `..`, yet the plugin must receive the real path of the file.
    EXPECT_EQ(run_import({"new", "zip", profile.home() / ".." / "pack.zip"}).name, "Imported");

    // The exact match also fixes the order: launch settings come before mods, although the plugin
    // declares mods first.
    EXPECT_THAT(
        output.lines(MessageLevel::Important),
        ElementsAre("Warning: Transferring launch settings is not supported by the format",
                    "Warning: Transferring mods is not supported by the plugin yet",
                    testing::HasSubstr("Importing instance 'new' in format 'zip' using plugin 'mover'")));
    const auto argument = mover.calls("import_instance").at(0);
    EXPECT_EQ(*argument.find("source_path"), to_utf8(platform::real_path(source)));
    EXPECT_EQ(*argument.find("result_path"), to_utf8(paths.data / "instances" / "new"));
    EXPECT_TRUE(path_exists(paths.data / "instances" / "new"));
}

TEST_F(Transfer, AnImportThatIsRefusedWritesNothing) {
    mover.recording("import_instance");
    const std::pair<ImportRequest, std::string> refusals[] = {
        {{"..", "zip", source}, "Invalid instance ID '..': " + std::string{config::id_rule}},
        {{"../x", "zip", source}, "Invalid instance ID '../x': " + std::string{config::id_rule}},
        {{"main", "zip", source}, "Instance main already exists"},
        {{"broken", "zip", source}, "Instance broken already exists"},
        {{"new", "zip", profile.root() / "missing"}, "Imported instance file does not exist"},
        {{"new", "rar", source}, "Transfer format does not exist"},
        {{"new", "sided", source}, "This format requires a side to be specified"},
        {{"new", "idle", source}, "This format or the plugin providing it does not support importing"},
    };
    for (const auto& refusal : refusals)
        EXPECT_EQ(failure_of([&] { run_import(refusal.first); }), refusal.second);
    // Checked once after the loop, this covers all eight refusals: none reached the plugin or left
    // an instances folder.
    EXPECT_THAT(mover.calls("import_instance"), IsEmpty());
    EXPECT_FALSE(path_exists(paths.data / "instances"));
}

TEST_F(Transfer, AnExportNeedsAnInstalledInstanceAndAPluginThatDoesTheWork) {
    const fs::path destination = profile.home() / ".." / "out.zip";
    // Each requirement is met in turn to uncover the next: a recorded creation, then a version in
    // the lock file, then a plugin that returns a result.
    EXPECT_EQ(failure_of([&] { run_export(destination); }),
              "Instance has not done it's first update and is not ready for transfer");
    record_instance_created("main", paths, output);
    EXPECT_EQ(failure_of([&] { run_export(destination); }),
              "Version missing. Please update the instance before exporting.");
    // 1.20 differs from the configured 1.21, so the argument checked below shows that the lock
    // file's version is the one handed over.
    InstanceLockfile::open(loaded_config().instances.at("main"), paths).edit([](auto& contents) {
        contents.minecraft_version = "1.20";
    });
    EXPECT_EQ(failure_of([&] { run_export(destination); }), "Export plugin did not return a result");

    mover.recording("export_instance");
    run_export(destination);
    const auto argument = mover.calls("export_instance").at(0);
    EXPECT_EQ(*argument.find("minecraft_version"), "1.20");
    EXPECT_EQ(*argument.find("result_path"), to_utf8(platform::real_path(profile.root()) / "out.zip"));
}

TEST_F(Transfer, AMigrationMarksItsInstancesAndNeverTakesAnIdInUse) {
    // `mover` declares migration but has no answer for it yet. Migrating then fails, while the
    // check merely finds nothing.
    EXPECT_EQ(failure_of([&] { run_migration({"zip"}); }), "Migration plugin did not return a result");
    EXPECT_THAT(check_migration("zip", plugins, job), IsEmpty());

    mover.constant("check_migration", R"({"instances": ["Old"]})")
        .recording("migrate_instances", R"({"format": "zip", "instances": {"old": {}}})");
    const auto migrated = run_migration({"zip"});
    ASSERT_THAT(migrated, ElementsAre(Key("old")));
    // The plugin answered with an empty object for `old`, so the mark comes from the migration
    // itself.
    EXPECT_TRUE(migrated.at("old").imported);
    // A request that names no instances reaches the plugin as null, not as an empty list.
    EXPECT_TRUE(mover.calls("migrate_instances").at(0).find("instances")->is_null());
    EXPECT_THAT(check_migration("zip", plugins, job), ElementsAre("Old"));

    mover.constant("migrate_instances", R"({"format": "zip", "instances": {"main": {}}})");
    EXPECT_EQ(failure_of([&] { run_migration({"zip"}); }), "Instance main already exists");
}

} // namespace
} // namespace zorv::launcher
