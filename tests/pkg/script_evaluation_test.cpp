/*
 * Runs small package scripts through the evaluator and compares the addons, relations, notices and
 * failure messages that come out. The fixture turns a bare body into a script with an install
 * routine, evaluates it through the bench and hands back either the collected data or the text of
 * the failure. The bench's constants, parameters, purpose and plugins are shared by the runs
 * within a test, so a changed value stays in force for the checks below it. The last tests
 * evaluate the built-in core packages instead of script text written here.
 */
#include "pkg/core_packages.h"
#include "support/base/failure_of.h"
#include "support/pkg/evaluation_bench.h"

#include <gmock/gmock.h>

namespace zorv::pkg {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Cases = std::initializer_list<std::pair<std::string, std::string>>;

struct ScriptEvaluation : testing::Test, test::EvaluationBench {
    // The closing brace of the routine is left off, which the parser accepts at the end of a
    // script. A body can therefore close the routine itself and go on to define others, or stop in
    // the middle of nested blocks.
    EvalData install(const std::string& body) {
        return evaluate("@install { " + body, PackageContentType::Script);
    }

    // Gives the message of the failure, or "no failure" when the body runs to its end, so both
    // outcomes can be compared as text.
    std::string failure(const std::string& body) {
        return test::failure_of([&] { install(body); });
    }

    // The id has to be in the core list, since the entry found is dereferenced at once for its
    // content type.
    EvalData core(const std::string& id) {
        return evaluate({PkgRequest::parse(id), BuiltInPackage{}, find_core_package(id)->content_type});
    }
};

std::string repeated(std::string_view text, int times) {
    std::string all;
    while (times-- > 0)
        all += text;
    return all;
}

/// Routines r0 to r<depth>, each of which calls the next `fan_out` times.
std::string call_chain(int depth, int fan_out) {
    // The brace closes the install routine that install() opened, and the last routine stays open
    // so that a caller can append its body. With depth 2 and fan_out 2 the text is "call r0; }",
    // then r0 calling r1 twice, r1 calling r2 twice, and an open r2, which is entered 2 * 2 = 4
    // times.
    std::string text = "call r0; }";
    for (int i = 0; i < depth; ++i)
        text += fmt::format("@r{} {{ {} }}", i, repeated(fmt::format("call r{};", i + 1), fan_out));
    return text + fmt::format("@r{} {{ ", depth);
}

TEST_F(ScriptEvaluation, YieldsAddonsAndRelationsInOneRun) {
    const std::string body = R"(
        set v 2;
        addon "main" (kind: mod, url: "https://x/${MINECRAFT_VERSION}/${v}", version: $v);
        addon "look" "Look [1].zip" (url: "u", kind: shader);
        require "a" <"b"> ("c" "d");
        refuse "e"; recommend "f"; recommend !"g"; bundle "h"; compat "i" "j"; extend "k";)";
    const auto data = install(body);

    ASSERT_EQ(data.addons.size(), 2U);
    // An addon without a file name gets one built from its package and its own id, with an ending
    // that suits a mod. A name given in the script, as for the second addon, is kept with its
    // spaces and brackets.
    EXPECT_EQ(data.addons[0].file_name, "zorv_main_extra_main.jar");
    EXPECT_EQ(std::get<RemoteAddon>(data.addons[0].location).url, "https://x/1.20/2");
    EXPECT_EQ(data.addons[0].version, "2");
    EXPECT_EQ(data.addons[1].file_name, "Look [1].zip");
    // Angle brackets and the exclamation mark each set the flag beside the id. Ids in parentheses
    // become alternatives within one dependency, while ids side by side become separate ones.
    EXPECT_EQ(data.relations,
              (PackageRelations{.deps = {{{"a"}}, {{"b", true}}, {{"c"}, {"d"}}},
                                .conflicts = {"e"},
                                .recommendations = {{"f"}, {"g", true}},
                                .bundled = {"h"},
                                .compats = {{"i", "j"}},
                                .extensions = {"k"}}));

    // For a modpack the addons still come out but relations are skipped before their arguments are
    // resolved, so the undefined variable in the added instruction stops nothing.
    purpose = EvalPurpose::Modpack;
    const auto modpack = install(body + "require $undefined;");
    EXPECT_EQ(modpack.addons.size(), 2U);
    EXPECT_EQ(modpack.relations, PackageRelations{});
}

TEST_F(ScriptEvaluation, SubstitutesVariablesInLiterals) {
    // The number 001 is stored as 1. An undefined name inside a literal becomes empty text, unlike
    // a bare variable, which fails the script. Two backslashes before the dollar sign keep ${x} as
    // written, and a lone dollar sign, a trailing pair of backslashes or an unclosed name simply
    // drops out.
    for (const auto& [literal, text] : Cases{{"a${x}b", "a1b"},
                                             {"a${y}b", "ab"},
                                             {R"(a\\${x})", "a${x}"},
                                             {"cost $5", "cost 5"},
                                             {R"(end\\)", "end"},
                                             {"a${x", "a"}})
        EXPECT_THAT(install("set x 001; notice \"" + literal + "\";").notices, ElementsAre(text)) << literal;
}

TEST_F(ScriptEvaluation, TestsConditionsFromLeftToRight) {
    parameters.features = {"on"};
    // The notice appears only when the condition holds, so an empty list means false. A condition
    // that fails the script throws out of here instead of counting as false.
    const auto holds = [&](const std::string& condition) {
        return !install("set x 1; if " + condition + " { notice 1; }").notices.empty();
    };
    // The undefined variable after "side client or" would fail the script if it were read, so this
    // also checks that a decided "or" skips its right side.
    for (const auto* condition : {R"(version "1.13+")",
                                  "loader fabriclike",
                                  R"(feature "on")",
                                  R"(value $x "1")",
                                  "defined x",
                                  "not not side client",
                                  "os linux or os windows",
                                  "stability latest",
                                  "language american_english",
                                  R"(plugin "extras")",
                                  "side client or value $undefined 1",
                                  "side server and side server or side client"})
        EXPECT_TRUE(holds(condition)) << condition;
    // Operators have no precedence: "side client or side server and side server" is (true or
    // false) and false, hence false, where the usual precedence would give true. In the last case
    // "not" covers just the condition next to it: (not false) and false is false.
    for (const auto* condition : {R"(version "1.13-")",
                                  "loader quilt",
                                  R"(feature "off")",
                                  "value $x 2",
                                  "defined y",
                                  "os unix",
                                  "stability stable",
                                  "language persian",
                                  R"(plugin "other")",
                                  "side server and value $undefined 1",
                                  "side client or side server and side server",
                                  "not side server and side server"})
        EXPECT_FALSE(holds(condition)) << condition;

    // Without a game version the condition is false before its argument is resolved, so the
    // undefined variable is not reported.
    constants.version.reset();
    EXPECT_FALSE(holds("version $undefined"));
}

TEST_F(ScriptEvaluation, TakesOneBranchAndFinishesThroughCalls) {
    const std::string body = R"(
        if feature "a" { notice 1; } else if feature "b" { notice 2; call stop; } else { notice 3; }
        notice 4; } @stop { if side client { finish; } notice 5; })";
    // With neither feature on, the else branch runs and the script continues after the block.
    EXPECT_THAT(install(body).notices, ElementsAre("3", "4"));
    parameters.features = {"b"};
    // finish inside the called routine ends the whole script, not just that routine: neither
    // notice 5 nor the caller's notice 4 appears.
    EXPECT_THAT(install(body).notices, ElementsAre("2"));
    parameters.features = {"b", "a"};
    // Both conditions hold here, but the first branch that matches is the only one taken.
    EXPECT_THAT(install(body).notices, ElementsAre("1", "4"));
}

TEST_F(ScriptEvaluation, ReportsWhatStopsAScript) {
    // The limits are tested on both sides: ten notices pass and the eleventh fails. The message
    // length is counted in bytes, as "é" takes two in UTF-8: 64 of them make exactly 128, and one
    // more "x" goes over.
    for (const auto& [body, message] : Cases{
             {"fail;", "Package script failed explicitly with reason: "},
             {"fail unsupported_side;",
              "Package script failed explicitly with reason: Unsupported side (client / server)"},
             {"notice $y;", "Variable y is not defined"},
             {"addon $y (kind: mod, url: 1);", "Variable y is not defined"},
             {"set MINECRAFT_VERSION 1;",
              "Failed to set variable: Tried to set the value of a reserved constant variable"},
             {"name \"x\";", "Instruction is not allowed in this routine context"},
             {"include \"x\";", "Instruction is not allowed in this routine context"},
             {"addon 1 (kind: bundle);", "Addon kind missing"},
             {repeated("addon 1 (kind: mod, url: 1);", 2), "Duplicate addon id '1'"},
             {repeated("notice 1;", 10), "no failure"},
             {repeated("notice 1;", 11), "Max number of notice instructions was exceded (>10)"},
             {"notice \"" + repeated("é", 64) + "\";", "no failure"},
             {"notice \"" + repeated("é", 64) + "x\";", "Notice message is too long (>128)"},
         })
        EXPECT_EQ(failure(body), message) << body;
    // Calls evaluate directly, because install() would supply the very routine whose absence is
    // tested.
    EXPECT_EQ(test::failure_of([&] { evaluate("@meta { }", PackageContentType::Script); }),
              "Routine install does not exist");
}

TEST_F(ScriptEvaluation, SurvivesHostileScripts) {
    EXPECT_THAT(failure(repeated("if side client {", 70'000)), HasSubstr("nested too deeply"));
    EXPECT_THAT(failure(call_chain(5'000, 1)), HasSubstr("nested too deeply"));
    // "call r0;" is eight characters long, so the sixty inserted braces close the if blocks right
    // after the call, and the chain starts sixty blocks deep. Blocks and calls must count towards
    // one limit: the chain of eighty calls below is not too deep by itself.
    EXPECT_THAT(failure(repeated("if side client {", 60) + call_chain(60, 1).insert(8, repeated("}", 60))),
                HasSubstr("nested too deeply"));
    // Each level doubles the calls, so the last routine would be entered 2^80 times; the depth is
    // allowed and the number of steps has to stop it.
    EXPECT_THAT(failure(call_chain(80, 2)), HasSubstr("too many steps"));
    // The text doubles with each instruction, to 2^80 characters after eighty, although the script
    // itself is short and takes few steps.
    EXPECT_THAT(failure("set a 1;" + repeated(R"(set a "${a}${a}";)", 80)), HasSubstr("too much text"));
    // A long row of "not" is no nesting, so it must neither fail nor use up the stack.
    EXPECT_EQ(failure("if " + repeated("not ", 70'000) + "side client { }"), "no failure");

    // The last routine would run 2^15 = 32768 times and ask the plugins each time. The bound on
    // received requests shows that the step limit takes effect long before that.
    EXPECT_THAT(failure(call_chain(15, 2) + "custom \"x\";"), HasSubstr("too many steps"));
    EXPECT_LE(plugins.received.size(), 500U);
}

TEST_F(ScriptEvaluation, MergesEveryPluginsAnswerToACustomInstruction) {
    const std::string body = R"(require "first"; custom "do" "${x}" "b";)";
    // No plugin answers.
    EXPECT_TRUE(install(body).unhandled_custom_instruction);
    // Arguments reach the plugins as written: ${x} is passed on unsubstituted, though x is not
    // defined.
    EXPECT_EQ(json::to_text(plugins.received.at(0)),
              R"({"pkg_id":"main:extra","command":"do","args":["${x}","b"]})");

    plugins.answers = {json::read_text<CustomPackageInstructionResult>(R"({
        "handled": true, "deps": [[["a", true]]], "compats": [["b", "c"]], "notices": ["n"],
        "addon_reqs": [{"id": "x", "kind": "mod", "url": "u", "hashes": {}, "is_manual": true}]})")};
    auto data = install(body);
    EXPECT_FALSE(data.unhandled_custom_instruction);
    EXPECT_TRUE(data.addons.at(0).is_manual);
    EXPECT_THAT(data.notices, ElementsAre("n"));

    // This second answer does not claim to have handled the instruction. One such answer is enough
    // to mark it unhandled, yet its relations are still merged with those of the script and of the
    // first plugin.
    plugins.answers.push_back({.relations = {.bundled = {"d"}}});
    data = install(body);
    EXPECT_TRUE(data.unhandled_custom_instruction);
    EXPECT_EQ(
        data.relations,
        (PackageRelations{.deps = {{{"first"}}, {{"a", true}}}, .bundled = {"d"}, .compats = {{"b", "c"}}}));
}

TEST_F(ScriptEvaluation, EveryCorePackageDescribesItselfAndServesQuilt) {
    constants.loader = Loader::Quilt;
    // The count has to change along with the list whenever a core package is added or removed.
    EXPECT_EQ(list_core_packages().size(), 25U);
    EXPECT_TRUE(std::ranges::is_sorted(list_core_packages(), {}, &CorePackage::id));
    for (const auto& entry : list_core_packages()) {
        const Package package{PkgRequest::parse(entry.id), BuiltInPackage{}, entry.content_type};
        EXPECT_TRUE(package.get_metadata({})->description) << entry.id;
        // The two exceptions are expected to fail; the comparison also catches either of them
        // starting to succeed.
        EXPECT_EQ(test::failure_of([&] { evaluate(package); }) == "no failure",
                  entry.id != "fail" && entry.id != "none")
            << entry.id;
    }
}

TEST_F(ScriptEvaluation, CorePackagesChooseByLoaderAndVersion) {
    EXPECT_EQ(test::failure_of([&] { core("none"); }), "Routine install does not exist");
    EXPECT_EQ(core("hd-fonts-support").relations, PackageRelations{});
    EXPECT_EQ(core("shader-support").relations, (PackageRelations{.deps = {{{"iris", true}}}}));
    EXPECT_EQ(core("optifine-resource-packs").relations.bundled.size(), 13U);
    EXPECT_EQ(core("fabric-rendering-api").relations,
              (PackageRelations{.deps = {{{"fabriclike-api"}}}, .compats = {{"sodium", "indium"}}}));

    // The loader is still the bench's own for the first check, which shows that the old version
    // alone makes it unsupported; switching to Forge then selects a dependency.
    constants.version = "1.12.2";
    EXPECT_THAT(test::failure_of([&] { core("hd-fonts-support"); }), HasSubstr("Unsupported loader"));
    constants.loader = Loader::Forge;
    EXPECT_EQ(core("hd-fonts-support").relations, (PackageRelations{.deps = {{{"optifine-support"}}}}));
}

} // namespace
} // namespace zorv::pkg
