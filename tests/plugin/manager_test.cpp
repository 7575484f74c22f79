/*
 * Runs a plugin manager over real files in a throwaway profile and checks what it loads, what it
 * reports and what it leaves on disk. A test lays out plugin folders or writes the plugins config
 * by hand, reloads, then looks at the loaded plugins, the recorded output or the config file. The
 * recorded output builds up over the reloads of one test, so a check that concerns a later reload
 * clears it first. The last tests cover ids and links that lead out of the plugins folder, where
 * both loading and removing have to refuse.
 */
#include "plugin/plugin.h"
#include "plugin/plugin_files.h"
#include "plugin/plugins_config.h"
#include "plugin_fixture.h"
#include "support/platform/background.h"
#include "support/platform/links.h"

#include <functional>
#include <utility>

namespace zorv::plugin {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class Manager : public PluginFixture {
protected:
    // `profile` belongs to the base class, so it is built before these two members and outlives
    // them.
    const fs::path& config_dir = profile.paths().config;
    const fs::path config_file = plugins_config_path(config_dir);
};

// Plugins `a` to `e` each fail at a different stage: reading the manifest, the protocol check,
// `on_load`, finding the files and starting the worker. None of them ends the reload, and `f`
// loads although it draws three warnings.
TEST_F(Manager, ReportsAndSkipsEachBadPluginAndLoadsTheRest) {
    add("a").file("plugin.json", "{");
    add("b").manifest_key("protocol_version", "4");
    add("c").failing("on_load", "boom");
    // `d` is enabled by id alone and gets no folder, unlike the plugins that `add` lays out.
    enable_plugin("d", config_dir);
    add("e").handler("start_worker", R"({"executable": "${PLUGIN_DIR}/missing"})");
    // `c` has files and is enabled, but its `on_load` fails, so it counts as a missing dependency.
    // `%plugin` becomes the plugin's own id, which turns `%plugin-extra` into `f-extra`.
    add("f")
        .manifest_key("zorv_version", R"("99.0")")
        .manifest_key("dependencies", R"(["c", "%plugin-extra"])");
    plugins.reload(job);

    EXPECT_THAT(plugins.plugins(), ElementsAre(testing::Pointee(testing::Field(&Plugin::id, "f"))));
    const auto skipped = [](const std::string& id, const char* reason) {
        return AllOf(StartsWith("Error: Failed to load plugin " + id), HasSubstr(reason));
    };
    // `ElementsAre` also fixes the order: problems come out in the order of the ids, with the
    // errors of `d` between those of `c` and `e`.
    EXPECT_THAT(output.lines(),
                ElementsAre(skipped("a", "Failed to read plugin manifest from file"),
                            skipped("b", "Plugin has a newer protocol version than Zorv Launcher"),
                            skipped("c", "Plugin 'c' returned an error: boom"),
                            "Error: Could not find files for plugin d",
                            skipped("e", "Failed to call start_worker hook of plugin"),
                            "Warning: Plugin f is made for a newer version of Zorv Launcher",
                            "Warning: Dependency c is missing for plugin f",
                            "Warning: Dependency f-extra is missing for plugin f"));
}

// The manager remembers that it has reported an id. A reload that finds the files forgets this, so
// a second loss is reported again, and again only once.
TEST_F(Manager, NamesAnEnabledPluginWithoutFilesOnceUntilTheyReturn) {
    enable_plugin("d", config_dir);
    plugins.reload(job);
    plugins.reload(job);
    EXPECT_THAT(output.lines(), ElementsAre("Error: Could not find files for plugin d"));

    add("d");
    plugins.reload(job);
    remove_plugin_files("d", profile.paths().plugins);
    // Drops the first report, so that the last check counts only what follows the second loss.
    output.clear();
    plugins.reload(job);
    plugins.reload(job);
    EXPECT_THAT(output.lines(), ElementsAre("Error: Could not find files for plugin d"));
}

// Both forms of `p` exist at once, a folder and a `p.json` beside it, and the lone manifest wins.
TEST_F(Manager, PrefersALoneManifestWhichHasNoFolder) {
    add("p").constant("custom_action", "1");
    write_file(profile.paths().plugins / "p.json", R"({"hooks": {"custom_action": {"wasm": true}}})");
    plugins.reload(job);

    EXPECT_THAT(output.lines(), ElementsAre("Warning: Plugin 'p' is using outdated JSON-only format"));
    // The folder's handler would have answered 1. The failure therefore shows that the lone
    // manifest was used, whose WASM handler needs a folder that it lacks.
    EXPECT_EQ(failure_of_action("p"),
              "Plugin 'p' failed: Plugin hook failed: WASM handler without working dir");
}

TEST_F(Manager, AnswersCallsWhileAPluginIsStillLoading) {
    add("a").constant("custom_action", "1");
    // `on_load` of `b` writes the list and then blocks until a file named `go` appears, which
    // holds the reload at a known point.
    auto slow = add("b").steps("on_load", "write-environment list ZORV_PLUGIN_LIST\nawait go\nresult null");
    test::Background reload{"the reload", [&] { plugins.reload(job); }};
    // The list file proves that the hook of `b` is running. Its text shows that the list already
    // names `b`, which has not finished loading.
    wait_until([&] { return read_file_if_present(slow.folder() / "list") == "ZORV_PLUGIN_LIST=a,b\n"; });

    EXPECT_EQ(action_of("a"), "1");
    slow.file("go", "");
    // Waits for the reload to end and passes on its failure; before that, `b` need not be loaded
    // yet.
    reload.get();
    EXPECT_TRUE(plugins.has_plugin("b"));
}

// A config that cannot be read must cost nothing: the reload throws without dropping the loaded
// plugins, and a change to the list throws instead of writing a new file over the damaged one.
TEST_F(Manager, KeepsItsPluginsAndTheFileWhenThatIsDamaged) {
    add("p");
    plugins.reload(job);
    write_file(config_file, R"({"plugins": [)");

    EXPECT_THAT(test::failure_of([&] { plugins.reload(job); }),
                StartsWith("Failed to open plugins config: Failed to load plugin config from file"));
    EXPECT_THAT(test::failure_of([&] { disable_plugin("p", config_dir); }),
                StartsWith("Failed to open plugin configuration"));
    EXPECT_TRUE(plugins.has_plugin("p"));
    EXPECT_EQ(read_file(config_file), R"({"plugins": [)");
}

TEST_F(Manager, LosesNoChangeToTheEnabledListNorAnyCustomConfiguration) {
    // With no config file present, the first reload writes one with an empty list and an empty
    // `config`.
    plugins.reload(job);
    EXPECT_EQ(read_file(config_file), "{\n  \"plugins\": [],\n  \"config\": {}\n}");

    write_file(config_file, R"({"plugins": ["old"], "config": {"old": 1}})");
    {
        // Five threads each read, change and write the same file. Without mutual exclusion, one
        // could write back a list read before another's change and so undo it. The threads are
        // joined at the end of this block, before the file is read.
        std::vector<std::jthread> changes;
        changes.emplace_back([&] { disable_plugin("old", config_dir); });
        for (const auto* id : {"a", "b", "c", "d"})
            changes.emplace_back([&, id] { enable_plugin(id, config_dir); });
    }
    // The expected text is fixed although the threads race, so the order of the ids must not
    // depend on which finishes first. Disabling `old` removes it from the list but keeps its entry
    // in `config`.
    EXPECT_EQ(json::to_text(load_plugins_config(config_dir)),
              R"({"plugins":["a","b","c","d"],"config":{"old":1}})");
}

// A hand-written file takes the launcher's form at the next change, even one that leaves the list as it was.
TEST_F(Manager, WritesTheFileAtEachEnablingAndDisablingThatChangesNothing) {
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"enabling an enabled id", [&] { enable_plugin("a", config_dir); }},
        {"disabling an id that is not enabled", [&] { disable_plugin("b", config_dir); }},
    };
    for (const auto& [change, make] : changes) {
        // Written anew for each case, since the first change already tidies it: the doubled `a`
        // becomes one, the unknown `extra` goes, and `config` stays.
        write_file(config_file, R"({"plugins": ["a", "a"], "extra": true, "config": {"a": 1}})");
        make();
        EXPECT_EQ(read_file(config_file),
                  "{\n  \"plugins\": [\n    \"a\"\n  ],\n  \"config\": {\n    \"a\": 1\n  }\n}")
            << change;
    }
}

TEST_F(Manager, LoadsNoPluginWhoseIdLeavesThePluginsFolder) {
    // A plugin beside the plugins folder, which an enabled id that climbs would reach.
    const auto outside = profile.paths().plugins.parent_path() / "outside";
    write_file(outside / "plugin.json", R"({"hooks": {"custom_action": {"constant": 1}}})");
    const auto absolute = to_utf8(outside);
    // The absolute path matters as much as the climbing one: joining a folder with an absolute
    // path gives the absolute path alone.
    write_file(config_file,
               json::to_text(json::Value{json::Object{{"plugins", json::Array{"../outside", absolute}}}}));
    plugins.reload(job);

    EXPECT_THAT(plugins.plugins(), testing::IsEmpty());
    const auto refused = [&](const std::string& id) {
        return "Error: Failed to load plugin " + id + "\n\nCaused by:\n    Invalid plugin ID '" + id +
               "' in " + to_utf8(config_file) + ": an ID names one entry of " +
               to_utf8(profile.paths().plugins);
    };
    EXPECT_THAT(output.lines(), testing::UnorderedElementsAre(refused("../outside"), refused(absolute)));
    EXPECT_TRUE(path_exists(outside / "plugin.json"));
}

TEST_F(Manager, LoadsNoPluginWhoseEntryIsALinkToOutsideThePluginsFolder) {
    const auto outside = profile.root() / "outside";
    write_file(outside / "folder/plugin.json", R"({"hooks": {"custom_action": {"file": "answer"}}})");
    write_file(outside / "folder/answer", "1");
    write_file(outside / "lone.json", R"({"hooks": {"custom_action": {"constant": 1}}})");
    create_folders(profile.paths().plugins);
    // Creating links can be refused by the system, in which case there is nothing to test.
    if (!test::try_link_folder(outside / "folder", profile.paths().plugins / "linked") ||
        !test::try_link_file(outside / "lone.json", profile.paths().plugins / "lone.json"))
        GTEST_SKIP() << test::no_file_link;
    write_file(config_file,
               json::to_text(json::Value{json::Object{{"plugins", json::Array{"linked", "lone"}}}}));
    plugins.reload(job);

    EXPECT_THAT(plugins.plugins(), testing::IsEmpty());
    // The message names the entry inside the plugins folder, not the target of the link.
    const auto refused = [&](const std::string& id, const fs::path& entry) {
        return "Error: Failed to load plugin " + id + "\n\nCaused by:\n    Plugin '" + id +
               "' is read from " + to_utf8(entry) + ", which leads outside " +
               to_utf8(profile.paths().plugins) +
               " through a link; put the plugin's files there in place of the link";
    };
    EXPECT_THAT(output.lines(),
                testing::UnorderedElementsAre(refused("linked", profile.paths().plugins / "linked"),
                                              refused("lone", profile.paths().plugins / "lone.json")));
    EXPECT_EQ(read_file(outside / "folder/answer"), "1");
}

TEST_F(Manager, RemovesOnlyWhatAPlainIdNames) {
    const auto folder = add("p").folder();
    // The empty id and `.` would name the whole plugins folder and `..` its parent. The last two
    // do reach `p`, but by a detour, and are refused too.
    for (const auto* id : {"", ".", "..", "p/.", "../plugins/p"})
        EXPECT_THROW(remove_plugin_files(id, profile.paths().plugins), Error) << id;
    EXPECT_TRUE(path_exists(folder));

    remove_plugin_files("p", profile.paths().plugins);
    EXPECT_FALSE(path_exists(folder));
}

} // namespace
} // namespace zorv::plugin
