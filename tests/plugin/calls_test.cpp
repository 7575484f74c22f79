/*
 * Writes small plugins to disk, loads them and calls hooks on them, to pin down who answers, in
 * which order, from which files and with which error. A case adds plugins with their handlers,
 * calls `plugins.reload(job)` and only then makes the call, because a changed handler counts from
 * the next reload on. The files that a handler names are read at the call, so they may change
 * without one. A call over several plugins gives results that are read one by one or together,
 * while call_on asks a single plugin and may give nothing.
 */
#include "plugin_fixture.h"
#include "support/platform/links.h"
#include "support/platform/resident_peak.h"

namespace zorv::plugin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class HookCalls : public PluginFixture {
protected:
    // Asks every plugin and joins their lists into one. The default "1.21" is the version that the
    // nested match below has a case for.
    std::vector<std::string> loader_versions(Loader loader, std::string minecraft = "1.21") {
        return plugins.call(hooks::get_loader_versions, {std::move(loader), std::move(minecraft)}, job)
            .flatten_all_results(job);
    }
};

TEST_F(HookCalls, GoByPriorityAndThenByTheBytesOfTheId) {
    // Ids that differ only in case would share a folder where names ignore case.
    for (const auto& [id, priority] :
         {std::pair{"b", "first"}, {"a", "any"}, {"c", "first"}, {"D", "last"}, {"Z", "any"}})
        add(id)
            .constant("get_loader_versions", R"(["1", "2"])")
            .handler_key("get_loader_versions", "priority", json::to_text(json::Value{priority}));
    // A plugin without a handler for the hook must add nothing to the order.
    add("bystander");
    plugins.reload(job);

    std::string order;
    for (const auto& [id, version] :
         plugins.call(hooks::get_loader_versions, {}, job).flatten_all_results_with_ids(job))
        order += id + version;
    // The "first" plugins are b and c, then come Z and a with "any", and D with "last". Z stands
    // before a because its byte is the smaller one (0x5A against 0x61); an order that ignored case
    // would swap them.
    EXPECT_EQ(order, "b1b2c1c2Z1Z2a1a2D1D2");
}

TEST_F(HookCalls, TakeTheFirstAnswerWithoutHearingLaterFailures) {
    // This handler gives no answer to take, so the search has to go on to the next plugin.
    add("a").handler("check_migration", R"({"function": 1})");
    add("b").constant("check_migration", R"({"instances": ["x"]})");
    add("c").failing("check_migration", "boom");
    plugins.reload(job);

    // Makes the call anew for each reading. The first reading stops at b and does not hear of c's
    // failure, while the second wants every result and so fails with it.
    const auto call = [&] { return plugins.call(hooks::check_migration, "format", job); };
    EXPECT_THAT(call().first_some_result(job)->instances, ElementsAre("x"));
    EXPECT_EQ(test::failure_of([&] { call().all_results(job); }),
              "Plugin 'c' failed: Failed to poll executable hook: Plugin 'c' returned an error: boom");
}

TEST_F(HookCalls, FollowNestedMatchesWhoseKeysAreJsonText) {
    // A case is chosen by the JSON text of the value, quotes included: the loader is compared as
    // "\"quilt\"", so the bare key `quilt` matches nothing. Without a `property` the whole
    // argument is compared, which is why the key spells out each of its fields in the order in
    // which they are written.
    add("p")
        .handler("get_loader_versions", R"({"property": "loader", "cases": {
            "quilt": {"constant": ["unquoted"]},
            "\"fabric\"": {"property": "minecraft_version", "cases": {"\"1.21\"": {"constant": ["nested"]}}}}})")
        .handler("custom_action", R"({"cases": {
            "{\"control_state\":{},\"id\":\"go\",\"payload\":null,\"related_id\":null}": {"constant": 1}}})");
    plugins.reload(job);

    EXPECT_THAT(loader_versions(Loader::Fabric), ElementsAre("nested"));
    // A value that no case names is no failure: the plugin just gives no answer.
    EXPECT_THAT(loader_versions(Loader::Fabric, "1.20"), IsEmpty());
    EXPECT_THAT(loader_versions(Loader::Quilt), IsEmpty());
    EXPECT_EQ(action_of("p", {.id = "go"}), "1");
    EXPECT_FALSE(plugins.call_on("p", hooks::custom_action, {.id = "other"}, job));
}

TEST_F(HookCalls, FillConstantsAndReadFilesAfreshEachTime) {
    auto plugin = add("p");
    plugin.constant("custom_action", R"({"a": ["$file:note"]})")
        .handler("get_instance_log", R"({"file": "note"})")
        .file("note", "in ${PLUGIN_DIR}\n");
    plugins.reload(job);
    const auto log = [&] { return plugins.call_on("p", hooks::get_instance_log, {}, job)->result(job); };

    // In a constant, "$file:note" is replaced by the file's text and ${PLUGIN_DIR} in that text is
    // filled in. A `file` handler returns the same text with the variable left as it is.
    EXPECT_EQ(action_of("p"), R"({"a":[)" + json::to_text("in " + to_utf8(plugin.folder()) + "\n") + "]}");
    EXPECT_EQ(log(), "in ${PLUGIN_DIR}\n");
    plugin.file("note", R"("decoded")");
    EXPECT_EQ(log(), "decoded");
    // The log is a string. The file's text is decoded if it is a JSON string, but 42 is a JSON
    // number, so it is taken as the plain text "42".
    plugin.file("note", "42");
    EXPECT_EQ(log(), "42");
}

// An answer is built only as far as its hook reads it: what else it holds costs a few times its size.
TEST_F(HookCalls, ReadAnAnswerInAFewTimesWhatItPassesOver) {
    // The unwanted field `x` is filled with empty lists up to 8 MiB, at three bytes for each
    // ",[]", which makes about 2.8 million of them.
    std::string answer = R"({"instances": ["x"], "x": [[])";
    while (answer.size() < 8 << 20)
        answer += ",[]";
    answer += "]}";
    add("p").handler("check_migration", R"({"file": "answer"})").file("answer", answer);
    plugins.reload(job);
    // Taken before the text is dropped, since the limit below is a multiple of it.
    const auto size = static_cast<std::int64_t>(answer.size());
    answer = {};
    // Starts after the reload, so that writing and loading the plugin are not measured.
    const test::ResidentPeak peak;
    if (!peak.in_force())
        GTEST_SKIP() << "The memory that the code holds cannot be told here from a moment on";
    EXPECT_THAT(plugins.call(hooks::check_migration, "format", job).first_some_result(job)->instances,
                ElementsAre("x"));
    // Seven times the size leaves 21 bytes for each three-byte ",[]", or about 59 million bytes in
    // all.
    EXPECT_LT(peak.most(), 7 * size);
}

TEST_F(HookCalls, ReadOnlyFilesBelowThePluginsFolder) {
    auto plugin = add("p").file("answers/note", R"("own")");
    const auto beside = profile.paths().plugins / "secret";
    write_file(beside, R"("the player's")");
    const auto absolute = to_utf8(beside);
    // As JSON text, so that the backslashes of a Windows path are escaped inside the handler.
    const auto quoted = json::to_text(absolute);
    // Each handler stands with the path that the error must quote, exactly as the plugin wrote it.
    // The ways out are a parent folder, one reached through an existing subfolder, an absolute
    // path, the same inside constants at any depth, and an empty path.
    const std::pair<std::string, std::string> refused[]{
        {R"({"file": "../secret"})", "../secret"},
        {R"({"file": "answers/../../secret"})", "answers/../../secret"},
        {R"({"file": )" + quoted + "}", absolute},
        {R"({"constant": "$file:../secret"})", "../secret"},
        {R"({"constant": {"a": [)" + json::to_text("$file:" + absolute) + "]}}", absolute},
        {R"({"file": ""})", ""},
    };
    for (const auto& [handler, path] : refused) {
        plugin.handler("custom_action", handler);
        plugins.reload(job);
        EXPECT_EQ(
            failure_of_action("p"),
            "Plugin 'p' failed: Plugin hook failed: Failed to read hook result from file: Plugin 'p' may "
            "read only files "
            "below its folder, not '" +
                path + "'");
    }
    EXPECT_EQ(read_file(beside), R"("the player's")");

    // What counts is where the path ends, not that it contains "..": this one leads back to
    // answers/note.
    plugin.handler("custom_action", R"({"file": "answers/../answers/note"})");
    plugins.reload(job);
    EXPECT_EQ(action_of("p"), R"("own")");
}

TEST_F(HookCalls, ReadNoFileThatALinkInThePluginsFolderLeadsOutTo) {
    auto plugin = add("p").file("note", R"("own")");
    const auto outside = profile.root() / "outside";
    write_file(outside / "secret", R"("the player's")");
    // One link is a folder on the way to the file, the other is the file itself. Neither name
    // contains "..", so looking at the text of the path would not be enough to refuse them.
    const bool links = test::try_link_folder(outside, plugin.folder() / "out") &&
                       test::try_link_file(outside / "secret", plugin.folder() / "secret");
    if (!links)
        GTEST_SKIP() << test::no_file_link;
    for (const auto* name : {"out/secret", "secret"}) {
        for (const auto& handler :
             {fmt::format(R"({{"file": "{}"}})", name), fmt::format(R"({{"constant": "$file:{}"}})", name)}) {
            plugin.handler("custom_action", handler);
            plugins.reload(job);
            EXPECT_EQ(
                failure_of_action("p"),
                fmt::format("Plugin 'p' failed: Plugin hook failed: Failed to read hook result from file: "
                            "Plugin 'p' may read only files below its folder, not '{}'",
                            name));
        }
    }
    EXPECT_EQ(read_file(outside / "secret"), R"("the player's")");
}

TEST_F(HookCalls, SayWhyAnAnswerFileIsNoDocument) {
    // Column 27 is the end of the second value, "b", and column 15 is the brace after the stray
    // comma.
    const std::pair<std::string_view, std::string_view> cases[]{
        {R"({"title": "a", "title": "b"})", "duplicate field `title` at line 1 column 27"},
        {R"({"title": "a",})", "invalid syntax at line 1 column 15"},
    };
    auto plugin = add("p").handler("get_popup", R"({"file": "popup.json"})");
    plugins.reload(job);
    for (const auto& [text, cause] : cases) {
        plugin.file("popup.json", text);
        const auto failure =
            test::failure_of([&] { plugins.call_on("p", hooks::get_popup, {}, job)->result(job); });
        // Text that is not valid JSON is taken as a plain string, which cannot be a Popup. The
        // reason why it was not JSON must follow, or the author of the plugin would see only the
        // misleading first half.
        EXPECT_THAT(failure,
                    StartsWith("Plugin 'p' failed: Plugin hook failed: Failed to deserialize hook result: "
                               "invalid type: string, "
                               "expected struct Popup: "));
        EXPECT_THAT(failure, testing::EndsWith(cause));
    }
}

TEST_F(HookCalls, NameThePluginWhoseHandlerCannotAnswer) {
    // The file plugin.json can be read but holds no list of themes, so it fails at a later stage
    // than the missing file. The last row fails because add_themes is called without an argument.
    const std::pair<std::string_view, std::string_view> cases[]{
        {R"({"constant": null})", "invalid type"},
        {R"({"constant": ["$file:missing"]})", "Failed to read hook result from file"},
        {R"({"file": "plugin.json"})", "Failed to deserialize hook result"},
        {R"({"function": null})", "Failed to deserialize native hook result"},
        {R"({"property": "a", "cases": {}})",
         "Hook argument is not an object, so a property cannot be matched"},
    };
    for (const auto& [handler, problem] : cases) {
        add("p").handler("add_themes", handler);
        plugins.reload(job);
        EXPECT_THAT(test::failure_of([&] { plugins.call(hooks::add_themes, job).all_results(job); }),
                    StartsWith("Hook failed for plugin p: " + std::string{problem}));
    }

    // Here the argument is an object but has no key `a`. That is an error, unlike a key whose
    // value matches no case.
    add("p").handler("custom_action", R"({"property": "a", "cases": {}})");
    plugins.reload(job);
    EXPECT_EQ(failure_of_action("p"),
              "Plugin 'p' failed: Plugin hook failed: Property does not exist on hook argument");
    EXPECT_EQ(failure_of_action("nobody"), "No plugin found that matched the given ID");
}

} // namespace
} // namespace zorv::plugin
