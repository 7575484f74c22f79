/*
 * Parses plugin manifests and hook handlers from JSON text and checks both what is accepted and
 * the wording of the refusals. The handler tests pin down the order in which the possible forms
 * are tried, because one object may have the keys of several.
 */
#include "plugin/manifest.h"

#include "support/base/failure_of.h"

#include <gmock/gmock.h>

namespace zorv::plugin {
namespace {

using testing::HasSubstr;

// Unknown keys are ignored and a null message is accepted. `pelq_version` fills `zorv_version`,
// and when a hook is given twice the second entry replaces the first. Hook names are matched with
// their case.
TEST(Manifest, ReadsMetadataBesideItsOwnKeysAndTheOlderVersionKey) {
    const auto manifest = json::read_text<PluginManifest>(R"({
        "name": "A", "pelq_version": "1", "unknown": [], "install_message": null,
        "hooks": {"on_load": {"file": "first"}, "on_load": {"file": "second", "priority": "last"}},
        "subcommands": {"a": "b", "c": {"supercommand": "d", "description": "e"}}})");

    EXPECT_EQ(manifest.metadata.name, "A");
    EXPECT_EQ(manifest.zorv_version, "1");
    EXPECT_EQ(std::get<FileHandler>(manifest.handler_for("on_load")->form).file, "second");
    EXPECT_EQ(manifest.handler_for("on_load")->priority, HookPriority::Last);
    EXPECT_EQ(manifest.handler_for("On_load"), nullptr);
    EXPECT_EQ(std::get<SpecificSubcommand>(manifest.subcommands.at("c")).supercommand, "d");
}

// Both spellings of the version key fill one field, so giving both is a duplicate. 65536 is one
// more than 16 bits can hold.
TEST(Manifest, RefusesWhatDoesNotHaveItsShape) {
    const std::pair<std::string_view, std::string_view> cases[]{
        {"[]", "invalid type"},
        {R"({"zorv_version": "1", "pelq_version": "1"})", "duplicate field `zorv_version`"},
        {R"({"name": "A", "name": "B"})", "duplicate field `name`"},
        {R"({"raw_transfer": null})", "invalid type"},
        {R"({"protocol_version": 65536})", "invalid"},
        {R"({"subcommands": {"a": {"supercommand": "b"}}})", "untagged enum PluginProvidedSubcommand"},
    };
    for (const auto& [text, problem] : cases)
        EXPECT_THAT(test::failure_of([&text = text] { json::read_text<PluginManifest>(text); }),
                    HasSubstr(problem))
            << text;
}

TEST(HookHandler, IsTheFirstFormThatItsKeysFit) {
    // Most texts have keys of two forms, and the form beside them is the one that wins. `"wasm":
    // false` still selects the WASM form, while `"wasm": "yes"` is no boolean, so the choice falls
    // through to `file`.
    const std::pair<std::string_view, HandlerForm> cases[]{
        {R"({"wasm": false, "executable": "run"})", WasmHandler{}},
        {R"({"executable": "run", "constant": 1})", ExecuteHandler{}},
        {R"({"constant": null, "file": "x"})", ConstantHandler{}},
        {R"({"wasm": "yes", "file": "a"})", FileHandler{}},
        {R"({"property": null, "cases": {}})", MatchHandler{}},
        {R"({"cases": {"1": "x"}, "function": null})", NativeHandler{}},
    };
    // The expected handlers are empty, so only the kind of form is compared, not its contents.
    for (const auto& [text, form] : cases)
        EXPECT_EQ(json::read_text<HookHandler>(text).form.index(), form.index()) << text;

    // A wrong optional key spoils a form as much as a missing one: a null `args` or a capitalised
    // `Last` leaves no form that fits.
    for (const auto* text : {R"({"executable": "run", "subscriptions": ["worlds"]})",
                             R"({"executable": "run", "args": null})",
                             R"({"file": "a", "priority": "Last"})",
                             R"({"cases": {"1": "x"}})",
                             "[true]",
                             "{}"})
        EXPECT_THAT(test::failure_of([&] { json::read_text<HookHandler>(text); }),
                    HasSubstr("data did not match any variant of untagged enum HookHandler"))
            << text;
}

} // namespace
} // namespace zorv::plugin
