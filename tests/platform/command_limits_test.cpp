/*
 * Checks the arithmetic and quoting of command lines as plain text, without starting a process.
 * Hand-worked cases first fix what is too long for a system, and by how much. Others pin down how
 * a Windows line is split, and that reader then serves to prove the writer: what is written must
 * read back unchanged. Both systems' rules are tested on whichever host runs this.
 */
#include "platform/command_limits.h"

#include <gmock/gmock.h>

namespace zorv::platform {
namespace {

std::string times(std::size_t count, std::string_view text) {
    std::string result;
    for (std::size_t index = 0; index < count; ++index)
        result += text;
    return result;
}

using Part = std::variant<std::size_t, std::string>;

// The size_t parameter makes the variant hold an index. A bare int would be a narrowing
// conversion, which std::variant rejects.
Part argument(std::size_t index) {
    return index;
}

TEST(CommandLimits, NameWhatEachSystemCannotCarryAndByHowMuch) {
    struct Case {
        const System& system;
        Command command;
        std::optional<Part> part;
        std::size_t excess = 0;
    };
    const auto persian = times(20'000, "ب");
    const auto faces = times(16'384, "😀");
    // Worked sums: "p.exe" in quotes is 7 characters and a space 1, so 32,766 more make 32,774, 8
    // above the 32,766 that fit. Two arguments give 8 + 13,000 + 1 + 20,000 = 33,009, hence 243.
    // The Persian letter is 2 bytes, so 80,000 of them are 160,000 bytes against 131,071. A
    // variable counts its name and "=" too: 17 + 1 + 32,766 is 18 over on Windows, yet fits on
    // Linux.
    const Case cases[] = {
        // Quotes and the program's name count on Windows's one line; Linux counts each text alone.
        {windows_system, {.program = "p.exe", .arguments = {std::string(32'766, 'x')}}, argument(0), 8},
        {linux_system, {.program = "p", .arguments = {std::string(32'766, 'x')}}, std::nullopt},
        {linux_system, {.program = "p", .arguments = {"a", std::string(131'072, 'x')}}, argument(1), 1},
        // Windows counts UTF-16 units, Linux bytes.
        {windows_system, {.program = "p.exe", .arguments = {persian}}, std::nullopt},
        {windows_system, {.program = "p.exe", .arguments = {faces}}, argument(0), 2},
        {linux_system,
         {.program = "p", .arguments = {persian + persian + persian + persian}},
         argument(0),
         28'929},
        // The longest argument is what a shorter line needs.
        {windows_system,
         {.program = "p.exe", .arguments = {std::string(13'000, 'a'), std::string(20'000, 'b')}},
         argument(1),
         243},
        // cmd.exe's shorter line, which each "%" fills eightfold.
        {windows_system,
         {.program = "C:/hook.cmd", .arguments = {"plain", std::string(1'100, '%')}},
         argument(1),
         661},
        {windows_system,
         {.program = "p.exe", .environment = {{"ZORV_PLUGIN_STATE", std::string(32'766, 's')}}},
         "ZORV_PLUGIN_STATE",
         18},
        {linux_system, {.program = "p", .environment = {{"ZORV_PLUGIN_STATE", std::string(32'766, 's')}}}},
    };
    for (const auto& [system, command, part, excess] : cases) {
        const auto found = find_overlong(command, system);
        const auto where = ::testing::Message()
                           << system.name << ' ' << command.program << ' ' << command.arguments.size();
        // Must stop the test on a mismatch, since *part is read below whenever something was
        // found.
        ASSERT_EQ(found.has_value(), part.has_value()) << where;
        if (found) {
            EXPECT_EQ(found->part, *part) << where;
            EXPECT_EQ(found->excess, excess) << where;
        }
    }
}

TEST(CommandLimits, ReadAWindowsCommandLineAsTheCRuntimeDoes) {
    // The program's name is dropped from the result, and a backslash in it escapes nothing. In
    // arguments, backslashes count only before a quote: two become one and the quote still opens
    // or closes, while three become one and a literal quote.
    const std::pair<std::string_view, std::vector<std::string>> cases[] = {
        {"\"C:\\my \"program.exe a  b\tc", {"a", "b", "c"}},
        {R"(p "" "two words" a"b c"d)", {"", "two words", "ab cd"}},
        // A doubled quote inside quotes is a quote, and the quotes go on; outside them it is nothing.
        {R"(p "a ""b"" c" x""y)", {R"(a "b" c)", "xy"}},
        {R"(p a\b\ \\"c d" \\\"e "f\\")", {R"(a\b\)", R"(\c d)", R"(\"e)", R"(f\)"}},
        {R"(p "open to the end )", {"open to the end "}},
        {"p   ", {}},
    };
    for (const auto& [line, arguments] : cases)
        EXPECT_EQ(windows_arguments(line), arguments) << line;
}

TEST(CommandLimits, WhatWeWriteForWindowsReadsBackAsItWas) {
    const std::vector<std::string> arguments{"two words",
                                             "",
                                             R"({"key": "a \"b\""})",
                                             R"(C:\with space\)",
                                             R"(\\share\)",
                                             "\"",
                                             "\"\"",
                                             "100%",
                                             "%PATH%",
                                             "a&b|c>d",
                                             "^(!)",
                                             "tab\tin",
                                             "سلام دنیا",
                                             R"(end\\")"};
    EXPECT_EQ(windows_arguments(windows_command_line("C:/p.exe", arguments)), arguments);

    // What a batch file passes on with "%*", once cmd.exe has read its command line.
    auto line = windows_command_line("C:/a b/hook.cmd", arguments);
    const std::string_view start = R"(cmd.exe /d /e:on /v:off /s /c ")";
    ASSERT_TRUE(line.starts_with(start) && line.ends_with('"')) << line;
    // Strips the 31 characters of the opening and the final quote, which /s makes cmd.exe remove
    // as well.
    line = line.substr(start.size(), line.size() - start.size() - 1);
    // In "%%cd:~,%" the first "%" stays and the rest expands to nothing, so 8 characters become
    // one. Stepping on by one passes the "%" just put in.
    for (std::size_t at = 0; (at = line.find("%%cd:~,%", at)) != std::string::npos; ++at)
        line.replace(at, 8, "%");
    EXPECT_EQ(windows_arguments(line), arguments);
}

} // namespace
} // namespace zorv::platform
