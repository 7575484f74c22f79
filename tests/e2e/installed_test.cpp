#include "base/error.h"
#include "base/files.h"
#include "e2e/program_user.h"
#include "platform/file_system.h"
#include "support/platform/temporary_folder.h"
#include "support/plugin/stand_in_component.h"

#include <gmock/gmock.h>

namespace zorv::test {
namespace {

using testing::HasSubstr;

/// The build's install script, which `cmake --install` runs, without its last step: that records what was
/// installed in the build folder, which other tests read as this one runs.
fs::path install_script(const fs::path& folder) {
    auto script = read_file(to_path(ZORV_BUILD_FOLDER) / "cmake_install.cmake");
    const auto record = script.rfind("if(CMAKE_INSTALL_COMPONENT)\n");
    if (record == std::string::npos || script.find("install_manifest", record) == std::string::npos)
        fail("The build's install script no longer ends by recording what it installed");
    script.resize(record);
    auto copy = folder / "install.cmake";
    write_file(copy, script);
    return copy;
}

/// The program as `cmake --install` lays it out, moved on from where it was installed, once for all tests.
const fs::path& installed_program() {
    static const TemporaryFolder folder;
    static const auto program = [] {
        const auto staged = folder / "staged";
        const auto ended = ProgramUser::run({.program = ZORV_CMAKE,
                                             .arguments = {"-DCMAKE_INSTALL_PREFIX=" + to_utf8(staged),
                                                           "-P",
                                                           to_utf8(install_script(folder.path()))},
                                             .environment = {{"DESTDIR", ""}}});
        if (ended.status != 0)
            fail("Failed to install the program: {}{}", ended.output, ended.error);
        // As a player may name the folder.
        const auto moved = folder / "Zorv Launcher [بازی]";
        platform::rename_over(staged, moved);
        return moved / "bin" / "zorv-launcher-gui";
    }();
    return program;
}

struct InstalledProgram : testing::Test, ProgramUser {
    InstalledProgram() : ProgramUser{installed_program()} {}
};

TEST_F(InstalledProgram, RunsAwayFromTheBuildWithItsPluginRuntime) {
    const auto unknown = run(program({"--launch", "nothing"}));
    EXPECT_EQ(unknown.status, 1);
    EXPECT_THAT(unknown.error, HasSubstr("There is no instance 'nothing': check its id"));

    // Node.js resolves the runtime's packages by walking up from its scripts, which would find the source
    // tree's from the build folder.
    answering_wasm_plugin(paths(), "tuner", "on_instance_setup", R"({"game_args": ["--tuned", "yes"]})");
    EXPECT_EQ(launch_game().value_of("--tuned"), "yes");
}

} // namespace
} // namespace zorv::test
