/*
 * Saves lists of modifications through `write_modified_config` and direct edits through
 * `edit_config_file`, then reads back the file, its backup and what the plugins received. A list
 * is applied in order and takes effect as a whole or not at all; when it does, the bytes from
 * before go to the backup. Instances that belong to a plugin are sent to that plugin and stay out
 * of the file. The last two tests run saves on several threads against one profile.
 */
#include "config/ids.h"
#include "launcher/configuration/modification.h"

#include "../configuration_fixture.h"
#include "support/platform/background.h"
#include "support/platform/eventually.h"

#include <memory>

namespace zorv::launcher {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;
using testing::StartsWith;

class ConfigSaving : public ConfigurationFixture {
protected:
    void save(const std::vector<ConfigModification>& modifications) {
        write_modified_config(modifications, paths, plugins, output.job());
    }

    // Holds one generation only: the file as it was before the latest save.
    const fs::path backup = paths.config / "zorv_write_backup.json";
    // An instance that names a plugin as its source. Adding it hands it to that plugin, while
    // modifying it is refused.
    const config::InstanceConfig owned{.source_plugin = "owner"};
};

TEST_F(ConfigSaving, AppliesEachModificationAndKeepsThePreviousFile) {
    // "users" and "profiles" are older keys for accounts and templates, and they are read as such.
    constexpr auto before = R"({"users": {"old": "microsoft"}, "profiles": {"old": {}},
                                "instances": {"old": {}, "kept": {"banner": "b", "packages": ["p@1"]}}})";
    configure(before);

    // The order matters: "new" is added before it is modified. Removing "absent" is no error, and
    // modifying "b", which does not exist, creates it. Adding "p@2" replaces "p@1" instead of
    // standing beside it, because both name the package p.
    save({AddAccount{"me", {"other"}},
          RemoveAccount{"old"},
          AddInstance{"new", {}},
          ModifyInstance{"new", {.name = "N"}},
          RemoveInstance{"old"},
          RemoveInstance{"absent"},
          AddPackage{"kept", {.id = "p@2"}},
          AddTemplate{"a", {}},
          ModifyTemplate{"b", {}},
          RemoveTemplate{"old"}});

    const auto saved = open_config_file(paths);
    EXPECT_EQ(json::to_text(saved.accounts), R"({"me":"other"})");
    EXPECT_EQ(json::to_text(saved.instances),
              R"({"kept":{"type":null,"packages":["p@2"],"banner":"b"},"new":{"type":null,"name":"N"}})");
    EXPECT_THAT(saved.templates, ElementsAre(Key("a"), Key("b")));
    EXPECT_THAT(read_file(file), StartsWith("{\n  \"accounts\": {\n"));
    // The backup must match byte for byte, old keys and layout included, and not be a reprint of
    // the parsed settings.
    EXPECT_EQ(read_file(backup), before);
}

// Settings changed in the document itself come with no modification, and are saved all the same.
TEST_F(ConfigSaving, AnEmptyListStillKeepsACopyAndRewritesTheFile) {
    constexpr auto before = R"({"profiles": {"t": {"version": "1.21"}}, "instances": {"i": {"from": "t"}}})";
    configure(before);
    save({});
    EXPECT_EQ(read_file(backup), before);
    // In the launcher's own form: pretty, with every key under its current name.
    const auto written = read_file(file);
    EXPECT_THAT(written,
                StartsWith("{\n  \"accounts\": {},\n  \"default_account\": null,\n  \"instances\": {\n"));
    EXPECT_THAT(written, testing::HasSubstr("\n  \"templates\": {\n    \"t\": {\n"));
    EXPECT_EQ(json::to_pretty_text(json::parse(written)), written);

    // A second save changes nothing in the file, so its form is stable. The backup moves on all
    // the same: it now holds the first rewrite, and the text in `before` is gone.
    save({});
    EXPECT_EQ(read_file(backup), written);
    EXPECT_EQ(read_file(file), written);
}

TEST_F(ConfigSaving, OneRefusedModificationSavesNothingAnywhere) {
    test::StandInPlugin owner{paths, "owner"};
    // Records its calls, so that a save that reached the plugin before the refusal would show
    // below. It has no handler for saving templates, which one of the cases relies on.
    owner.recording("save_instance_config");
    load_plugins();
    constexpr auto before = R"({"instances": {"i": {}}, "templates": {"t": {}}})";
    configure(before);

    const auto invalid = [](std::string_view what) {
        return fmt::format("Invalid {}: {}", what, config::id_rule);
    };
    // The second case fails only because each list begins by adding "first": a modification is
    // checked against the settings as the earlier ones left them, not as they are in the file.
    const std::pair<ConfigModification, std::string> cases[] = {
        {AddInstance{"i", {}}, "Instance i already exists"},
        {AddInstance{"first", {}}, "Instance first already exists"},
        {AddTemplate{"t", {}}, "Template t already exists"},
        {AddPackage{"x", {}}, "Unknown instance 'x'"},
        {AddInstance{"..", {}}, invalid("instance ID '..'")},
        {ModifyTemplate{".", {}}, invalid("template ID '.'")},
        {AddTemplate{"../t", {}}, invalid("template ID '../t'")},
        {ModifyTemplate{"a b", {}}, invalid("template ID 'a b'")},
        {AddAccount{"", {}}, "Invalid account ID ''"},
        {ModifyInstance{"x", owned}, "Plugin instance is not editable"},
        {ModifyTemplate{"x", {owned}}, "Plugin template is not editable"},
        {AddTemplate{"x", {owned}}, "Plugin 'owner' does not support saving templates"},
        {AddInstance{"x", {.source_plugin = "gone"}}, "No plugin found that matched the given ID"},
    };
    // The leading `AddInstance` would succeed by itself, so an unchanged file shows that accepted
    // modifications are discarded along with the refused one.
    for (const auto& refused : cases)
        EXPECT_EQ(test::failure_of([&] { save({AddInstance{"first", {}}, refused.first}); }), refused.second);

    EXPECT_EQ(read_file(file), before);
    EXPECT_FALSE(path_exists(backup));
    EXPECT_THAT(owner.calls("save_instance_config"), IsEmpty());
}

// What loads can be saved as it is named; a new id keeps to the rule of new ones.
TEST_F(ConfigSaving, AStoredIdThatTheSystemCanHoldCanBeSavedAgainButNotMadeAnew) {
    configure(R"({"instances": {"CON": {}}, "templates": {"my:tmpl": {}}})");
    const auto cases = {
        std::pair<ConfigModification, std::string_view>{ModifyInstance{"CON", {.name = "N"}}, "CON"},
        {ModifyTemplate{"my:tmpl", {}}, "my:tmpl"}};
    for (const auto& [modification, id] : cases) {
        // The init-capture gives the lambda a variable of its own, which also works for compilers
        // that cannot capture a structured binding directly.
        const auto failure = test::failure_of([&, modification = modification] { save({modification}); });
        if (platform::host_system().windows_names)
            EXPECT_THAT(failure, testing::HasSubstr("Windows cannot hold it as a folder's name")) << id;
        else
            EXPECT_EQ(failure, "no failure") << id;
    }
    // "AUX" is not stored yet, so the stricter rule for new ids applies, and on every system, not
    // just on Windows.
    EXPECT_EQ(test::failure_of([&] {
                  save({AddInstance{"AUX", {}}});
              }),
              fmt::format("Invalid instance ID 'AUX': {}", config::id_rule));
    // Modifying a template that does not exist would create it, so its id counts as new. "my:tmpl"
    // above passes with the same colon because it is stored already.
    EXPECT_EQ(test::failure_of([&] {
                  save({ModifyTemplate{"new:tmpl", {}}});
              }),
              fmt::format("Invalid template ID 'new:tmpl': {}", config::id_rule));
}

TEST_F(ConfigSaving, ADamagedFileIsNeverReplaced) {
    // An empty file is damaged, not missing. Only a missing one may be replaced by the default, or
    // the player's settings could be overwritten.
    configure("");
    EXPECT_THAT(test::failure_of([&] { save({}); }), StartsWith("Failed to open config: "));
    EXPECT_EQ(read_file(file), "");
}

// The default is made only with the edit, so an edit that fails leaves no file, and one that changes nothing
// leaves the default as it is written.
TEST_F(ConfigSaving, AnEditOfAMissingFileStartsFromTheDefault) {
    EXPECT_EQ(test::failure_of([&] { edit_config_file(paths, [](auto&) { fail("refused"); }); }), "refused");
    EXPECT_FALSE(path_exists(file));
    edit_config_file(paths, [](auto&) {});
    const auto made = read_file(file);
    EXPECT_EQ(json::to_pretty_text(json::parse(made)), made);
    // This edit finds the default already on disk, so the backup receives it unchanged.
    edit_config_file(paths, [](auto& config) { config.instances.erase("example-client"); });
    EXPECT_THAT(open_config_file(paths).instances, IsEmpty());
    EXPECT_EQ(read_file(backup), made);
}

TEST_F(ConfigSaving, TwentyEditsAtOnceAllSurvive) {
    constexpr int count = 20;
    // Each edit sits behind a pointer, so its address stays the same whatever the vector does
    // while its thread runs.
    std::vector<std::unique_ptr<test::Background<void>>> edits;
    edits.reserve(count);
    for (int i = 0; i < count; ++i)
        edits.push_back(std::make_unique<test::Background<void>>("edit " + std::to_string(i), [this, i] {
            // No file exists at the start, so the threads also compete over the missing file. Each
            // lambda copies `i`, which the loop goes on changing.
            open_config_file(paths);
            save({AddInstance{std::to_string(i), {}}});
        }));
    for (auto& edit : edits)
        edit->get();

    const auto saved = open_config_file(paths);
    // The twenty added instances and "example-client" from the default. A smaller number means
    // that one edit overwrote another.
    EXPECT_EQ(saved.instances.size(), 21);
    EXPECT_EQ(saved.instances.at("example-client").from.at(0), "1.21");
}

TEST_F(ConfigSaving, APluginSavesItsOwnSettingsWhileTheFileStaysFree) {
    test::StandInPlugin owner{paths, "owner"};
    // The handler writes down what it was given, waits until a file named "go" appears and then
    // answers, which holds the save open for as long as the test needs.
    owner.steps("save_instance_config", "write saved $argument\nawait go\nresult null");
    load_plugins();
    configure("{}");

    test::Background saving{"the save that the plugin holds", [&] { save({AddInstance{"theirs", owned}}); }};
    // Waits until the plugin has the instance, so that the next save surely falls within the first
    // one.
    EXPECT_TRUE(test::eventually([&] { return path_exists(owner.folder() / "saved"); }));
    // If the file were locked while the plugin works, this save would wait for "go", which is
    // written only after it, and neither would finish.
    save({AddInstance{"meanwhile", {}}});
    owner.file("go", "");
    saving.get();

    // Normalizing makes the comparison independent of the order in which the keys were written.
    EXPECT_EQ(json::to_text(json::parse(read_file(owner.folder() / "saved")).normalized()),
              R"({"config":{"source_plugin":"owner","type":null},"id":"theirs"})");
    EXPECT_THAT(open_config_file(paths).instances, ElementsAre(Key("meanwhile")));
}

} // namespace
} // namespace zorv::launcher
