#include "base/error.h"
#include "base/files.h"
#include "base/safe_paths.h"
#include "common/executable_registry.h"
#include "platform/file_system.h"
#include "support/common/throwaway_profile.h"
#include "support/platform/temporary_folder.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace zorv {
namespace {

using testing::AllOf;
using testing::AnyOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

bool is_ascii(std::string_view text) {
    return std::ranges::none_of(text, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

struct Folders : testing::Test {
    /// What joins the folder and a name in the paths that the scripts hold.
    const std::string separator = to_utf8(fs::path{"/"}.make_preferred());

    fs::path make(std::string_view name, std::string_view contents = "") const {
        write_file(folder / name, contents);
        return folder / name;
    }

    test::TemporaryFolder folder;
};

// The plugin guide and the player's own hands rely on these being there from the first start.
TEST(StartUp, MakesTheFoldersThatItNames) {
    const test::ThrowawayProfile profile;
    const auto& paths = profile.paths();
    for (const auto& folder : {paths.addons, paths.pkg, paths.index, paths.logs, paths.plugins})
        EXPECT_EQ(platform::entry_kind(folder), platform::EntryKind::Folder) << to_utf8(folder);
}

TEST_F(Folders, TheLaunchScriptQuotesThePathOfTheProgramThatRanLast) {
    const auto program = make("it's 100% zorv");
    for (const auto& started : {program, make("other"), program})
        register_executable(folder.path(), started, platform::windows_system);
    EXPECT_EQ(ExecutableRegistry::open(folder.path()).entries.size(), 2U);
    // Run, not started, so that its status reaches whoever ran the script.
    EXPECT_EQ(read_file(folder / "launch_instance.bat"),
              "\"" + to_utf8(folder.path()) + separator + "it's 100%% zorv\" --launch %*\n");

    register_executable(folder.path(), program, platform::linux_system);
    EXPECT_THAT(read_file(folder / "launch_instance.sh"),
                EndsWith(separator + "it'\\''s 100% zorv' --launch \"$@\"\n"));
}

// cmd cuts a command at a blank and takes these characters as its own; any other path it runs as it stands.
TEST_F(Folders, TheBatchScriptQuotesAPathOnlyWhereCmdWouldSplitIt) {
    const auto folder_text = to_utf8(folder.path()) + separator;
    const bool plain_folder = folder_text.find_first_of(" ,;=&|<>^()") == std::string::npos;
    const std::pair<std::string_view, bool> cases[]{{"zorv.exe", false},
                                                    {"it's+[zorv].exe", false},
                                                    {"my zorv.exe", true},
                                                    {"a,b.exe", true},
                                                    {"a;b.exe", true},
                                                    {"a=b.exe", true},
                                                    {"R&D.exe", true},
                                                    {"zorv (x86).exe", true},
                                                    {"up^.exe", true}};
    for (const auto& [name, quoted] : cases) {
        const test::TemporaryFolder internal;
        register_executable(internal.path(), make(name), platform::windows_system);
        const auto path = folder_text + std::string{name};
        EXPECT_EQ(read_file(internal / "launch_instance.bat"),
                  (quoted || !plain_folder ? "\"" + path + "\"" : path) + " --launch %*\n")
            << name;
    }
}

// cmd reads a batch file in the console's code page, which need not hold the letters of a player's folder.
TEST_F(Folders, TheBatchScriptNamesAPathOutsideAsciiAsCmdCanReadIt) {
    const auto program = make("زورو بازی.exe");
    register_executable(folder.path(), program, platform::windows_system);
    const auto script = read_file(folder / "launch_instance.bat");
    const auto short_name = platform::short_path(program);
    if (short_name && is_ascii(path_text(*short_name))) {
        const auto path = path_text(*short_name);
        EXPECT_THAT(script, AnyOf(path + " --launch %*\n", "\"" + path + "\" --launch %*\n"));
        EXPECT_TRUE(fs::equivalent(*short_name, program));
        return;
    }
    // Read in UTF-8 only once chcp has run, and the player's code page given back with the launch's status.
    const auto line = "\"" + path_text(program) + "\" --launch %*\n";
    const auto at = script.find(line);
    ASSERT_NE(at, std::string::npos) << script;
    EXPECT_TRUE(is_ascii(script.substr(0, at)) && is_ascii(script.substr(at + line.size()))) << script;
    EXPECT_THAT(script.substr(0, at), EndsWith("\nchcp 65001 >nul\n"));
    EXPECT_THAT(script.substr(at + line.size()),
                AllOf(StartsWith("set zorv_status=%errorlevel%\n"),
                      HasSubstr("\nchcp %zorv_code_page% >nul\n"),
                      EndsWith("exit /b %zorv_status%\n")));
}

TEST_F(Folders, ACommandLineClientIsPreferredWhileItExists) {
    const auto cli = make("cli");
    auto escaped = to_utf8(cli);
    for (auto at = escaped.find('\\'); at != std::string::npos; at = escaped.find('\\', at + 2))
        escaped.insert(at, 1, '\\');
    make("zorv_executables.json", "[[\"" + escaped + "\", 0]]");
    register_executable(folder.path(), make("gui"), platform::windows_system);
    EXPECT_THAT(read_file(folder / "launch_instance.bat"),
                AllOf(HasSubstr(separator + "cli"), EndsWith(" instance launch %*\n")));

    remove_path(cli);
    EXPECT_EQ(ExecutableRegistry::open(folder.path()).pick_launcher().value().client_id, "gui");
}

TEST_F(Folders, AnInvalidRegistryIsLeftAsItIs) {
    const auto registry = make("zorv_executables.json", "{}");
    EXPECT_THROW(register_executable(folder.path(), make("gui")), Error);
    EXPECT_EQ(read_file(registry), "{}");
}

} // namespace
} // namespace zorv
