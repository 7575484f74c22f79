/*
 * Checks configuration inheritance by its serialized results, first with one parent and one child
 * merged directly, then with whole sets of templates. The merging tests compare JSON text, so the
 * form in which a value is written counts as much as the value. The later tests share a fixture
 * that parses templates and an optional base, resolves them into a map and records the errors
 * reported on the way. Where an instance is involved, it is resolved last, against that finished
 * map.
 */
#include "config/ids.h"
#include "config/inheritance.h"

#include "support/base/failure_of.h"
#include "support/common/recording_output.h"

#include <gmock/gmock.h>

namespace zorv::config {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Key;
using testing::SizeIs;

// Merges the child into the parent in place and returns the result as text. The argument order
// matters: for a plain setting such as the name, the child's value wins.
template <class Settings>
std::string merged(std::string_view parent, std::string_view child) {
    auto settings = json::read_text<Settings>(parent);
    settings.merge(json::read_text<Settings>(child));
    return json::to_text(settings);
}

// Reads and writes the text with no merge in between, so an expected value can be spread over
// lines and use short forms and still be compared exactly with a merged one.
template <class Settings>
std::string as_written(std::string_view text) {
    return json::to_text(json::read_text<Settings>(text));
}

TEST(Merging, AChildOverridesExtendsOrIgnoresEachSettingOfItsParent) {
    // The settings from "dir" to "imported" are absent from the expected text below: a child must
    // not inherit them.
    constexpr auto parent = R"({
        "from": "a", "type": "client", "name": "P", "icon": "p.png", "version": "1", "loader": "fabric",
        "launch": {"args": {"jvm": " -Xss1M  -Dx=1", "game": ["a b"]}, "memory": "1G", "java": "zulu",
                   "env": {"A": "1", "B": "2"}, "wrapper": ["w"], "quick_play": ["realm", "7"],
                   "use_log4j_config": true},
        "window": {"resolution": [1, 2]}, "modpack": "m", "packages": ["p"], "datapack_folder": "d",
        "package_stability": "stable", "overrides": [["s"], ["f"]], "custom_logging_plugin": "l",
        "dir": "d", "source_plugin": "s", "is_editable": true, "is_deletable": true, "custom_launch": true,
        "imported": true, "p": {"x": 1, "y": 2}, "q": [1], "r": 1})";
    // A null in the child leaves the parent's value alone, so "x" stays 1 and "r" stays 1, and
    // "s", which the parent lacks, does not appear at all.
    constexpr auto child = R"({
        "from": "b", "name": "C", "packages": ["p"], "overrides": [["t"], ["g"]],
        "launch": {"args": {"jvm": ["-Dy=2"]}, "memory": {"min": "2G", "max": "3G"}, "env": {"B": "3"}},
        "p": {"a": 0, "x": null, "y": 3}, "q": [2], "r": null, "s": null})";

    // Lists such as "from", the JVM arguments and both halves of "overrides" are appended, parent
    // first, while "env" merges by key and "memory" is replaced whole. The parent's JVM string is
    // split at its spaces before "-Dy=2" joins it. Merging drops no duplicates, hence "p" twice.
    // The object "p" merges by key, but the array "q" is replaced.
    EXPECT_EQ(merged<InstanceConfig>(parent, child), as_written<InstanceConfig>(R"({
        "from": ["a", "b"], "type": "client", "name": "C", "icon": "p.png", "version": "1", "loader": "fabric",
        "launch": {"args": {"jvm": ["-Xss1M", "-Dx=1", "-Dy=2"], "game": ["a b"]},
                   "memory": {"min": "2G", "max": "3G"}, "java": "zulu", "env": {"A": "1", "B": "3"},
                   "wrapper": ["w"], "quick_play": ["realm", "7"], "use_log4j_config": true},
        "window": {"resolution": [1, 2]}, "modpack": "m", "packages": ["p", "p"], "datapack_folder": "d",
        "package_stability": "stable", "overrides": [["s", "t"], ["f", "g"]], "custom_logging_plugin": "l",
        "p": {"a": 0, "x": 1, "y": 3}, "q": [2], "r": 1})"));
}

TEST(Merging, TheMergedFromIsAListEvenOfOneWhileTheFileKeepsItsShortForm) {
    // These expected texts are compared as they stand: as_written would turn the list of one back
    // into a plain string and hide the difference. With no parent on either side, "from" is left
    // out, while an unset "type" is still written as null.
    const std::array<std::string_view, 3> cases[] = {
        {"{}", R"({"from": "a"})", R"({"from":["a"],"type":null})"},
        {R"({"from": ["a"]})", "{}", R"({"from":["a"],"type":null})"},
        {"{}", "{}", R"({"type":null})"},
    };
    for (const auto& [parent, child, expected] : cases)
        EXPECT_EQ(merged<InstanceConfig>(parent, child), expected) << parent << " " << child;
    EXPECT_EQ(as_written<InstanceConfig>(R"({"from": ["a"]})"), R"({"from":"a","type":null})");
}

TEST(Merging, TemplatesMergeSideBySide) {
    // A plain value stands for both sides, and a plain package list for the global one. So
    // "fabric" overridden by a client "quilt" keeps "fabric" for the server, and two sides that
    // end up equal must be written just like the single "paper".
    const std::array<std::string_view, 3> cases[] = {
        {R"({"loader": "fabric"})",
         R"({"loader": {"client": "quilt"}})",
         R"({"loader": {"client": "quilt", "server": "fabric"}})"},
        {R"({"loader": {"client": "forge", "server": "paper"}})",
         R"({"loader": {"client": "paper"}})",
         R"({"loader": "paper"})"},
        {R"({"packages": ["a"]})",
         R"({"packages": {"global": ["b"], "client": ["c"]}})",
         R"({"packages": {"global": ["a", "b"], "client": ["c"]}})"},
        {R"({"packages": {"server": ["a"]}})",
         R"({"packages": ["b"]})",
         R"({"packages": {"global": ["b"], "server": ["a"]}})"},
    };
    for (const auto& [parent, child, result] : cases)
        EXPECT_EQ(merged<TemplateConfig>(parent, child), as_written<TemplateConfig>(result));
}

TEST(Merging, AddingAKnownPackageChangesOnlyItsIdText) {
    auto lists = json::read_text<TemplatePackageConfiguration>(R"([{"id": "sodium@4", "features": ["f"]}])");
    // The version is not part of what identifies a package: "sodium@5" finds "sodium@4" and
    // replaces its id, and the features stay.
    lists.add_package({.id = "sodium@5"}, std::nullopt);
    // A repository prefix makes it another package, so this one is appended to the global list.
    lists.add_package({.id = "modrinth:sodium"}, std::nullopt);
    // Only the list of the given side is searched, so the global "sodium" does not stop this from
    // being added for the server.
    lists.add_package({.id = "sodium"}, Side::Server);

    EXPECT_EQ(json::to_text(lists),
              R"({"global":[{"id":"sodium@5","features":["f"]},"modrinth:sodium"],)"
              R"("client":[],"server":["sodium"]})");
}

class Inheritance : public testing::Test {
protected:
    // The default text "null" reads as no base template. Errors go to the fixture's output, where
    // a test can look at them afterwards.
    TemplateConfigs resolve(std::string_view templates, std::string_view base = "null") {
        return resolve_templates(json::read_text<TemplateConfigs>(templates),
                                 json::read_text<std::optional<TemplateConfig>>(base),
                                 output);
    }

    test::RecordingOutput output;
};

TEST_F(Inheritance, RunsFromTheBaseTemplateDownToTheInstance) {
    const auto resolved = resolve(R"({
        "a": {"from": "b", "launch": {"args": {"jvm": "-a"}}, "packages": {"client": ["x@2"], "server": ["s"]}},
        "b": {"launch": {"args": {"jvm": "-b"}}, "loader": "fabric", "packages": ["x@1", "y@1"]}})",
                                  R"({"type": "client", "launch": {"args": {"jvm": "-base"}}})");

    // The instance sets no type itself. It becomes a client through the base template, and that
    // decides which side's packages it gets.
    const auto instance = resolve_instance({.from = {"a"}, .packages = {{.id = "y@3"}}}, resolved);

    EXPECT_THAT(split_args(instance.launch.args.jvm), ElementsAre("-base", "-b", "-a"));
    EXPECT_EQ(instance.type, Side::Client);
    EXPECT_EQ(instance.loader, "fabric");
    // A nearer package replaces a farther one with the same id: "x@2" from a's client list beats
    // "x@1" from b, and the instance's own "y@3" beats "y@1". The server's "s" is left out for a
    // client.
    EXPECT_EQ(json::to_text(instance.packages), R"(["x@2","y@3"])");
}

TEST_F(Inheritance, AnInstanceTakesSettingsFromItsFirstParentButLoaderAndPackagesFromItsLast) {
    const auto resolved = resolve(R"({"first": {"name": "1", "loader": "fabric", "packages": ["x@1"]},
                                      "last": {"name": "2", "loader": "quilt", "packages": ["x@2"]}})");

    const auto instance = resolve_instance({.from = {"first", "last"}}, resolved);

    // Both parents set all three values, so each line shows which parent won.
    EXPECT_EQ(instance.name, "1");
    EXPECT_EQ(instance.loader, "quilt");
    EXPECT_EQ(json::to_text(instance.packages), R"(["x@2"])");
    // A loader set by the instance itself beats those of its parents.
    EXPECT_EQ(resolve_instance({.from = {"last"}, .loader = "forge"}, resolved).loader, "forge");
}

TEST_F(Inheritance, ATemplateTakesItsLastParentThatResolves) {
    const auto resolved = resolve(R"({
        "child": {"from": ["early", "late", "orphan", "gone"]}, "early": {"name": "early"},
        "late": {"from": "root", "icon": "late"}, "root": {},
        "orphan": {"from": "gone"}, "grandchild": {"from": "orphan"}})");

    // "orphan" is dropped because its only parent does not exist, and "grandchild" is dropped with
    // it. "child" survives, since "late" and "early" resolve.
    EXPECT_THAT(resolved, ElementsAre(Key("child"), Key("early"), Key("late"), Key("root")));
    EXPECT_EQ(resolved.at("child").instance.icon, "late");
    // Only one parent is merged: the name from "early" must not show through behind "late".
    EXPECT_EQ(resolved.at("child").instance.name, std::nullopt);
    // Two templates name "gone", yet it is reported once.
    EXPECT_THAT(output.lines(), ElementsAre("Error: Parent template 'gone' does not exist"));
}

TEST_F(Inheritance, TheBaseTemplateIsAParentByItsIdUnlessATemplateHasThatId) {
    const auto* base = R"({"name": "from base", "loader": "fabric"})";
    const auto resolved = resolve(R"({"t": {"from": "base", "icon": "t"}})", base);
    // The base is merged into its children but is not an entry of the map, which is why
    // resolve_instance is given it separately below.
    EXPECT_THAT(resolved, ElementsAre(Key("t")));
    EXPECT_EQ(resolved.at("t").instance.name, "from base");
    EXPECT_THAT(output.lines(), IsEmpty());

    const auto base_template = json::read_text<TemplateConfig>(base);
    const auto instance = resolve_instance({.from = {"base"}}, resolved, base_template);
    EXPECT_EQ(instance.name, "from base");
    EXPECT_EQ(instance.loader, "fabric");

    // A real template with the id "base" hides the base template, for templates and instances
    // alike.
    const auto named_base = resolve(R"({"base": {"name": "a template"}, "t": {"from": "base"}})", base);
    EXPECT_EQ(named_base.at("t").instance.name, "a template");
    EXPECT_EQ(resolve_instance({.from = {"base"}}, named_base, base_template).name, "a template");
}

// Stored under an older rule, or on the other system, a template still serves whatever inherits from it.
TEST_F(Inheritance, ATemplateWhoseIdTheSystemCannotHoldIsReportedAndStillInherited) {
    const auto resolved = resolve(R"({"../up": {"name": "climbs"}, "a b": {}, "": {}, "kept-1.2_x": {},
                                      "my:tmpl": {"name": "colon"}, "CON": {}, "child": {"from": "../up"},
                                      "grandchild": {"from": "my:tmpl"}})");

    EXPECT_THAT(resolved, SizeIs(8));
    EXPECT_EQ(resolved.at("child").instance.name, "climbs");
    EXPECT_EQ(resolved.at("grandchild").instance.name, "colon");
    // Kept in the byte order of the ids, with the Windows additions after these two, because the
    // reports are compared in order.
    std::vector<std::string_view> refused{"", "../up"};
    if (platform::host_system().windows_names)
        refused.insert(refused.end(), {"CON", "my:tmpl"});
    std::vector<std::string> reports;
    reports.reserve(refused.size());
    // The expected texts come from the check itself, so this test fixes which ids are reported,
    // not the wording.
    for (const auto id : refused)
        reports.push_back("Error: " + test::failure_of([&] { check_stored_template_id(id); }));
    EXPECT_THAT(output.lines(), ElementsAreArray(reports));
}

TEST_F(Inheritance, ACycleFails) {
    // One cycle fails the whole call, even beside an unrelated template such as "c".
    for (const auto* cyclic :
         {R"({"a": {"from": "a"}})", R"({"a": {"from": "b"}, "b": {"from": "a"}, "c": {}})"})
        EXPECT_EQ(test::failure_of([&] { resolve(cyclic); }),
                  "Max iterations exceeded while resolving templates. You likely have cyclic templates.");
}

} // namespace
} // namespace zorv::config
