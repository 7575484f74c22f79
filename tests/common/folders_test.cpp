#include "base/error.h"
#include "base/files.h"
#include "common/executable_registry.h"
#include "platform/file_system.h"
#include "support/common/throwaway_profile.h"
#include "support/platform/temporary_folder.h"

#include <gmock/gmock.h>

namespace zorv {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;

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
