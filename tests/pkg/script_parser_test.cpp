/*
 * Gives script text to the parser and compares the exact error message, or reads metadata and
 * properties from the parsed result. The error tests go from the characters of a script through
 * its blocks and conditions to the arguments of single instructions, each with its own prefix to
 * the message. Positions are written as line and column, with lines counted from one and columns
 * from zero. One further test fixes what the parser lets pass, which the error tables rely on when
 * their texts break off early.
 */
#include "pkg/script/description.h"
#include "pkg/script/parser.h"
#include "support/base/failure_of.h"

#include <gtest/gtest.h>

namespace zorv::pkg::script {
namespace {

using Cases = std::initializer_list<std::pair<std::string, std::string>>;

// The parsed script is discarded, and text that parses gives "no failure".
std::string failure_to_parse(std::string_view text) {
    return test::failure_of([&] { parse_script(text); });
}

TEST(ScriptParser, ReportsLexingErrorsAtCharacterPositions) {
    for (const auto& [text, message] : Cases{
             {"+", "Unexpected token none (1:0)"},
             {"# note\r\n$é名 \"a\\\"\n\" %", "Unexpected token none (3:2)"},
             {"é名 %", "Unexpected token none (1:3)"},
             {"--", "Invalid number '-', (1:1)"},
             {"-", "Number contains invalid characters"},
             {"99999999999999999999", "Number contains invalid characters"},
             {"1²", "Number contains invalid characters"},
         })
        EXPECT_EQ(failure_to_parse(text), "Lexing failed: " + message) << text;
}

TEST(ScriptParser, ReportsErrorsOfStructure) {
    // A text may stop right after its fault, because an unfinished end is no error of its own. The
    // name __default__ is taken from the start, so defining it once is already a redefinition.
    // Calls are followed from install and uninstall, and the message lists the way to the fault:
    // uninstall calls a, a calls b, and b calls a again. An unknown condition is quoted after
    // "not" or "or" but unquoted directly after "if", and both wordings are fixed here.
    for (const auto& [text, message] : Cases{
             {"@install { if side client { @x { } } }", "Unexpected routine (1:28)"},
             {"@install { }\n@install {", "Redefinition of routine 'install' (2:9)"},
             {"@__default__ {", "Redefinition of routine '__default__' (1:13)"},
             {"@a b {", "Unexpected token b (1:3)"},
             {"{", "Unexpected token { (1:0)"},
             {"finish; else {", "'else' used without if block (1:8)"},
             {"@a { finish; } else {", "Else was not used after if block (1:20)"},
             {"if os linux { } else finish;", "Unexpected token finish (1:21)"},
             {"cmd \"rm\";", "Unknown instruction 'cmd' (1:0)"},
             {"gallery \"a\";", "Unknown instruction 'gallery' (1:0)"},
             {"@install { call missing; }", "From routine 'install': Routine 'missing' does not exist"},
             {"@uninstall { call a; } @a { if os linux { } else { call b; } } @b { call a; }",
              "From routine 'uninstall': From routine 'a': Recursion detected calling routine 'a'"},

             {"if {", "Unexpected token { (1:3)"},
             {"if value $a {", "Unexpected token { (1:12)"},
             {"if defined $x {", "Unexpected token $x (1:11)"},
             {"if sides client {", "Unknown condition sides (1:3)"},
             {"if not sides client {", "Unknown condition 'sides' (1:7)"},
             {"if side client or x {", "Unknown condition 'x' (1:18)"},
             {"if side client xor", "Unknown condition combinator 'xor'"},
             {"if os mac_o_s {", "Unknown condition argument 'mac_o_s' (1:6)"},
             {"if language english {", "Unknown condition argument 'english' (1:12)"},

             {"addon 1 (size: 1);", "Unknown key size for 'addon' instruction (1:9)"},
             {"addon 1 (kind: mod,);", "Unexpected token ) (1:19)"},
             {"addon 1 (url: x);", "Unexpected token x (1:14)"},
             {"require <>;", "Unexpected token > (1:9)"},
             {"require ((", "Unexpected token ( (1:9)"},
             {"require sodium;", "Unexpected token sodium (1:8)"},
         })
        EXPECT_EQ(failure_to_parse(text), "Parsing failed: " + message) << text;
}

TEST(ScriptParser, NamesTheInstructionWhoseArgumentsAreWrong) {
    // The position after the instruction's name is where reading its arguments stopped, and some
    // reasons repeat it. In the second case the first string ends at column 7, so the surplus "b"
    // is met at column 9. A missing argument is noticed at the semicolon, as with "compat 1;",
    // where that is column 8.
    for (const auto& [text, message] : Cases{
             {"name;", "name (1:4): Instruction was incomplete (1:4)"},
             {R"(name "a" "b";)", R"(name (1:9): Unexpected token "b" (1:9))"},
             {"authors abc", "authors (1:8): Unexpected token abc (1:8)"},
             {"downloads -5;", "downloads (1:10): Invalid number input (must be >= 0)"},
             {"supported_sides both;", "supported_sides (1:16): Value is not a valid side argument"},
             {"open_source maybe;", "open_source (1:12): Value is not a valid open_source argument"},
             {"fail oops;", "fail (1:5): Unknown fail reason 'oops' (1:5)"},
             {"recommend $x !;", "recommend (1:13): Unexpected token ! (1:13)"},
             {"set $x 1;", "set (1:4): Unexpected token $x (1:4)"},
             {"compat 1;", "compat (1:8): Instruction was incomplete (1:8)"},
             {"call meta;", "call (1:5): Cannot use reserved routine name 'meta' in call instruction (1:5)"},
         })
        EXPECT_EQ(failure_to_parse(text), "Parsing failed: Failed to parse instruction " + message) << text;
}

TEST(ScriptParser, ToleratesStrayTokensAndAnUnfinishedEnd) {
    // A stray semicolon does not separate an else from its if block, and a second else is accepted
    // too. The calls in routine a go unchecked because neither install nor uninstall reaches it.
    // In the last text both the instruction and its routine are unfinished, so the missing routine
    // is not reported, whereas the completed form of the same call is an error.
    for (const auto* text : {"",
                             "# only a comment",
                             "if os macos { } ; else { } else { }",
                             "@a { @b { } }",
                             "@a { call a; call missing; }",
                             "finish now please;",
                             "require (;",
                             "@install { notice \"never closed",
                             "@install { call missing"})
        EXPECT_EQ(failure_to_parse(text), "no failure") << text;
}

TEST(ScriptParser, ReadsMetadataAndPropertiesWithoutRunningAnything) {
    const auto script = parse_script(R"(
        @meta { name "Old"; name "${New}"; authors "a"; authors "b" "c"; categories "compatability"; }
        slug "after-the-brace";
        @properties {
            features "x" "y"; default_features "y"; open_source yes no;
            supported_versions "1.20+"; supported_loaders fabriclike odd; supported_sides client;
            supported_operating_systems macos; supported_architectures x86_64;
        })");
    // A repeated instruction replaces the earlier value instead of adding to it: "Old" gives way
    // to the second name, and author "a" is lost to "b" and "c". The slug counts although it
    // stands outside the routine, and ${New} stays as written because no variable is substituted.
    EXPECT_EQ(
        json::to_text(read_script_metadata(script)),
        R"({"slug":"after-the-brace","name":"${New}","authors":["b","c"],"categories":["compatability"]})");
    // The last argument of open_source decides, so "yes no" gives false. The unknown loader "odd"
    // is kept, while macos is written out under another spelling.
    EXPECT_EQ(
        json::to_text(read_script_properties(script)),
        R"({"features":["x","y"],"default_features":["y"],"supported_versions":["1.20+"],)"
        R"("supported_loaders":["fabriclike","odd"],"supported_sides":["client"],)"
        R"("supported_operating_systems":["mac_o_s"],"supported_architectures":["x86_64"],"open_source":false})");

    for (const auto& [text, message] : Cases{
             {"@meta { downloads 3; }", "Instruction is not allowed in this context"},
             {"@meta { tags \"a\"; }", "Instruction is not allowed in this context"},
             {"@properties { if os linux { } }", "Instruction is not allowed in this context"},
             {R"(@properties { features "a"; default_features "a" "b"; })",
              "Default feature 'b' does not exist"},
         }) {
        // Parsing happens outside the failure check, so a parse error would break the test instead
        // of passing for an error of the readers.
        const auto bad = parse_script(text);
        // Both readers run on each script, metadata first. A script with only properties must
        // therefore get through the metadata reader, as the default feature case shows by failing
        // with a message about features.
        EXPECT_EQ(test::failure_of([&] {
                      read_script_metadata(bad);
                      read_script_properties(bad);
                  }),
                  message);
    }
}

} // namespace
} // namespace zorv::pkg::script
