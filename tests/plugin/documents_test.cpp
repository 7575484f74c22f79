/*
 * Pins down the JSON that plugins exchange with the program: the exact text of the arguments that
 * hooks are given, and which answers are taken or refused with which message. Arguments are
 * compared as whole strings, answers by a part of the error. Hooks with different result types
 * share one table through `erased()`, which hides the type but still reads the answer as that
 * type. The last tests read the controls of a plugin's settings, whose schema is a variant chosen
 * by its `type`.
 */
#include "plugin/hooks.h"

#include "support/base/failure_of.h"

#include <gmock/gmock.h>

namespace zorv::plugin {
namespace {

using testing::HasSubstr;

// The text is compared whole, because a plugin can match on the JSON text of an argument: a key
// that moved, or one left out when it is empty, would stop such matches from working. Fields
// without a value are therefore written as null, and empty lists and strings as themselves.
TEST(HookArguments, HoldEveryKeyInThePromisedOrder) {
    // The fields of the program's own types keep a fixed order, in which `id` comes before
    // `config`. Free JSON inside them has its keys sorted instead, at any depth: the payload
    // {"b":1,"a":2} is written as {"a":2,"b":1}, and so is the object within the list of
    // control_state.
    const std::pair<std::string, std::string_view> cases[]{
        {json::to_text(EmptyArg{}), "{}"},
        {json::to_text(
             OnInstanceSetupArg{.id = "a", .side = Side::Client, .version_info = {"1.21", {"1.21"}}}),
         R"({"id":"a","side":"client","inst_dir":null,"version_info":{"version":"1.21","versions":["1.21"]},)"
         R"("old_version":null,"loader":"vanilla","current_loader_version":null,"desired_loader_version":"*",)"
         R"("config":{"type":null},"internal_dir":"","update_depth":"shallow","will_update_packages":false,"jvm_path":"",)"
         R"("game_jar_path":"","classpath":null})"},
        {json::to_text(InstanceLaunchArg{.pid = 908}),
         R"({"id":"","side":null,"inst_dir":null,"version_info":{"version":"","versions":[]},"config":{"type":null},)"
         R"("pid":908,"classpath":null,"stdout_path":null,"stdin_path":null})"},
        {json::to_text(UploadSkinArg{.data = {137, 255}, .variant = auth::SkinVariant::Slim}),
         R"({"id":"","kind":"","data":[137,255],"variant":"SLIM"})"},
        {json::to_text(AddInstanceConfigControlsArg{.kind = ConfigKind::BaseTemplate}),
         R"({"id":null,"kind":"base_template","plugin":null})"},
        {json::to_text(SearchCustomPackageRepositoryArg{}),
         R"({"repository":"","parameters":{"count":0,"skip":0,"search":null,"types":[],)"
         R"("minecraft_versions":[],"loaders":[],"categories":[]}})"},
        {json::to_text(QueryCustomPackageRepositoryArg{.depth = RepoQueryDepth::MetaAndProps}),
         R"({"repository":"","package":"","depth":"MetaAndProps"})"},
        {json::to_text(GetPopupArg{.payload = {.payload = json::parse(R"({"b":1,"a":2})")}}),
         R"({"id":"","payload":{"id":"","payload":{"a":2,"b":1},"related_id":null,"control_state":{}}})"},
        {json::to_text(CustomActionArg{.control_state = {{"list", json::parse(R"([{"b":1,"a":2}])")}}}),
         R"({"id":"","payload":null,"related_id":null,"control_state":{"list":[{"a":2,"b":1}]}})"},
    };
    for (const auto& [written, expected] : cases)
        EXPECT_EQ(written, expected);
}

TEST(HookResults, AreTakenOrRefusedAsAWhole) {
    // What failure_of returns when nothing is thrown, so that accepted and refused answers can
    // share one column.
    constexpr std::string_view fits = "no failure";
    // A record may come as an object or as a list of its fields in order, and a plain variant as
    // "release" or as {"snapshot": null}. Unknown keys are passed over, but their text must still
    // be valid JSON, as `[1, ]` shows. One bad element refuses the whole answer. For a list that
    // is too short, the length in the message is the place, counted from zero, at which reading
    // stopped: ["a"] is reported as 2, since the third field, `url`, is missing. For one that is
    // too long it is the number of elements, such as 7 for an Addon of 6.
    const std::tuple<AnyHook, std::string_view, std::string_view> cases[]{
        {hooks::upload_skin.erased(), "{}", "invalid type"},
        {hooks::add_themes.erased(), "null", "invalid type"},
        {hooks::add_themes.erased(), R"([{}, [], {"type": {"overlay": null}}])", fits},
        {hooks::add_themes.erased(),
         R"([{"x": [[], {}]}, {"type": {"overlay": null}, "x": [1, ]}])",
         "syntax"},
        {hooks::add_themes.erased(), R"([{"type": "dark"}])", "expected `base` or `overlay`"},
        {hooks::on_instance_setup.erased(), R"(["main.Class"])", fits},
        {hooks::on_instance_setup.erased(), R"({"exclude_game_jar": null})", "invalid type"},
        {hooks::on_instance_setup.erased(), R"({"wrappers": [{}]})", "missing field `cmd`"},
        {hooks::replace_instance_launch.erased(), R"({"pid": null})", "invalid type"},
        {hooks::add_versions.erased(),
         R"([["a", "release", "u"], {"id": "a", "type": "b", "url": "u"}])",
         fits},
        {hooks::add_versions.erased(), R"([{"id": "a", "type": {"snapshot": null}, "url": "u"}])", fits},
        {hooks::add_versions.erased(), R"([["a"]])", "invalid length 2, expected struct VersionEntry with 6"},
        {hooks::add_supported_loaders.erased(), R"(["x", {"fabric": null}])", fits},
        {hooks::add_supported_loaders.erased(), "[3]", "untagged enum Loader"},
        {hooks::get_account_cosmetics.erased(), R"({"capes": [{}]})", "missing field `alias`"},
        {hooks::install_modpack.erased(), R"({"addons": [["mod", "a", null, [], null, []]]})", fits},
        {hooks::install_modpack.erased(),
         R"({"x": {"y": [[]]}, "addons": [["mod", "a", null, [], null, [], 1]]})",
         "invalid length 7, expected struct Addon with 6 elements"},
        {hooks::handle_auth.erased(), "[true]", fits},
        {hooks::handle_auth.erased(), R"({"profile": {"name": "", "id": "", "skins": []}})", "field `capes`"},
        {hooks::add_instance_transfer_formats.erased(), R"([{"import": ["format_unsupported"]}])", fits},
        {hooks::add_instance_transfer_formats.erased(), R"([{"export": {"mods": null}}])", "invalid type"},
        {hooks::install_modpack.erased(),
         R"({"addons": [["mod", "a", null, [], null]]})",
         "invalid length 5, expected struct Addon with 6 elements"},
        {hooks::add_dropdown_buttons.erased(), R"([{"plugin": "p"}])", "missing field `location`"},
        {hooks::add_dropdown_buttons.erased(),
         R"([["p", "instance_launch", "", "", null, null, "a"]])",
         "invalid length 7, expected struct DropdownButton with 8 elements"},
        {hooks::add_custom_package_repositories.erased(), R"([{}, [true, "a", ["name"]]])", fits},
        {hooks::search_custom_package_repository.erased(),
         R"([["a"], 1, {"a": {"meta": {"long_description_format": "h_t_m_l"},
                              "props": {"supported_operating_systems": ["mac_o_s"]}}}])",
         fits},
        {hooks::query_custom_package_repository.erased(),
         R"({"contents": "x", "content_type": "script"})",
         "missing field `flags`"},
        {hooks::custom_package_instruction.erased(),
         R"({"deps": [[["a", true]]], "recommendations": [["a"]], "compats": [["a", "b"]]})",
         fits},
        {hooks::custom_package_instruction.erased(), R"({"deps": [[{"value": "a"}]]})", "field `explicit`"},
        {hooks::custom_package_instruction.erased(),
         R"({"addon_reqs": [{"id": "a", "kind": "mod", "hashes": {}}]})",
         "missing field `is_manual`"},
        {hooks::custom_package_instruction.erased(),
         R"({"addon_reqs": [["a", null, "mod", null, null, null, null, {}, false],
                            {"id": "b", "kind": "mod", "hashes": {}, "is_manual": false, "size": 7}]})",
         fits},
        // The size came later, and is read by key alone.
        {hooks::custom_package_instruction.erased(),
         R"({"addon_reqs": [["c", null, "mod", null, null, null, null, {}, false, null]]})",
         "invalid length 10, expected struct AddonInstructionData with 9 elements"},
        {hooks::custom_package_instruction.erased(),
         R"({"addon_reqs": [{"id": "a", "kind": "mod", "hashes": {}, "is_manual": false, "size": -1}]})",
         "expected u64"},
    };
    for (const auto& [hook, text, outcome] : cases) {
        // The parsing happens inside the function that is watched, so a syntax error counts as a
        // failure of the answer and does not end the test.
        const auto failure =
            test::failure_of([&hook = hook, &text = text] { hook.read_result(json::parse(text)); });
        EXPECT_THAT(failure, HasSubstr(outcome)) << text;
        // Read from its text, an answer is built only as far as its result reads it, to the same end.
        EXPECT_EQ(test::failure_of([&hook = hook, &text = text] { hook.read_result_text(text); }), failure)
            << text;
    }
}

TEST(HookResults, TakeProcessZeroForNoProcess) {
    // Zero and a missing `pid` both mean that there is no process, whereas the table above refuses
    // null. The last line gives the record as a list, where the first element is the pid.
    EXPECT_EQ(json::read_text<ReplaceInstanceLaunchResult>(R"({"pid": 0})").pid, std::nullopt);
    EXPECT_EQ(json::read_text<ReplaceInstanceLaunchResult>("{}").pid, std::nullopt);
    EXPECT_EQ(json::read_text<ReplaceInstanceLaunchResult>("[7]").pid, 7U);
}

TEST(Controls, NestInListsWhereAKindMayBeANumber) {
    // The outer control is an object that names its kind. Its fields show the shorter forms: the
    // first gives the kind as the number 9, the second is a list whose schema is a list too, with
    // the kind first and then the minimum, the maximum and the step.
    const auto control = json::read_text<Control>(R"({"id": "a", "name": "A", "default": false, "schema":
        {"type": "list", "is_map": true, "fields": [
            {"id": "b", "name": "B", "schema": {"type": 9}},
            ["c", "C", ["number", null, 10, 0.5]]]}})");

    // A default of false is a value of its own and must not be read as having no default.
    EXPECT_EQ(control.default_value, json::Value{false});
    const auto& fields = std::get<ListSchema>(control.schema).fields;
    // The kinds are counted from zero, and 9 is the keybind. A new kind put before it would change
    // what such a plugin means.
    EXPECT_TRUE(std::holds_alternative<KeybindSchema>(fields.at(0).schema));
    // The maximum is the third element of ["number", null, 10, 0.5]; the null before it leaves the
    // minimum open without shifting the others.
    EXPECT_EQ(std::get<NumberSchema>(fields.at(1).schema).max, 10.0F);
}

TEST(Controls, RefuseASchemaThatDoesNotFitItsKind) {
    // A number as the kind is refused in a schema read by itself, as in {"type": 0}, but taken for
    // the fields of a list, where only its range is checked: 11 is one too many for kinds 0 to 10.
    // The length in a message does not count the kind, so ["number", 0, 10] has length 2 and lacks
    // its step. A kind without fields, such as "boolean", takes nothing after its name.
    const std::pair<std::string_view, std::string_view> cases[]{
        {R"("boolean")", "internally tagged enum ControlSchema"},
        {"[]", "missing field `type`"},
        {R"({"type": 0})", "invalid type"},
        {R"({"type": "toggle"})", "unknown variant `toggle`"},
        {R"(["boolean", 1])", "invalid length"},
        {R"({"type": "number"})", "missing field `step`"},
        {R"(["number", 0, 10])", "invalid length 2, expected struct variant ControlSchema::Number with 4"},
        {R"(["list", [["a", "A", [11]]]])", "expected variant index 0 <= i < 11"},
    };
    for (const auto& [text, problem] : cases)
        EXPECT_THAT(test::failure_of([&text = text] { json::read_text<ControlSchema>(text); }),
                    HasSubstr(problem))
            << text;
}

} // namespace
} // namespace zorv::plugin
