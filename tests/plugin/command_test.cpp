/*
 * Checks that prepare_command refuses what is too long for a system's command line or environment,
 * and names the part at fault. The hook's argument goes on the command line, the plugin's state
 * into the variable ZORV_PLUGIN_STATE. The system is passed in as a value, so the limits of
 * Windows and Linux are both tested wherever the tests run, and no command is started.
 */
#include "plugin/executable/command.h"

#include "base/json/form.h"
#include "plugin/hooks.h"
#include "plugin/plugin.h"
#include "support/base/failure_of.h"
#include "support/common/recording_output.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

namespace zorv::plugin {
namespace {

using testing::ContainsRegex;

/// The set-up of a plugin-heavy instance on Windows: 300 libraries, and every version that the game has had.
json::Value heavy_setup() {
    // With this prefix of 65 characters an entry of the class path takes 118, so 300 of them make
    // 35400. That alone is over the 32766 that Windows allows, before JSON doubles the
    // backslashes.
    const std::string libraries = R"(C:\Users\Player\AppData\Roaming\zorv\zorv\data\internal\libraries)";
    OnInstanceSetupArg setup{.id = "modded", .jvm_path = R"(C:\Program Files\Java\jdk-21\bin\java.exe)"};
    std::string classpath;
    for (int index = 0; index < 300; ++index)
        classpath += fmt::format(
            R"({}\org\example\library-{:03}\1.0.0\library-{:03}-1.0.0.jar;)", libraries, index, index);
    setup.classpath = classpath;
    for (int index = 0; index < 907; ++index)
        setup.version_info.versions.push_back(
            fmt::format("1.{}.{}-pre{}", index / 50, index % 10, index % 7));
    setup.version_info.version = setup.version_info.versions.front();
    return json::write(setup);
}

json::Value full_version_list() {
    std::vector<game::VersionEntry> versions;
    versions.reserve(907);
    // The index is padded with zeros to 40 digits, the length of a SHA-1 in hexadecimal, so that
    // each entry is as long as a real one.
    for (int index = 0; index < 907; ++index)
        versions.push_back(
            {.id = fmt::format("1.{}.{}", index / 10, index % 10),
             .url = fmt::format("https://piston-meta.mojang.com/v1/packages/{:040}/1.{}.json", index, index),
             .sha1 = fmt::format("{:040}", index)});
    return json::write(versions);
}

TEST(HookCommands, NameWhatTheSystemCannotCarryBeforeAnythingStarts) {
    struct Case {
        const platform::System& system;
        json::Value argument;
        json::Value state;
        std::vector<std::string> handler_args;
        /// A pattern; empty when it fits.
        std::string failure;
    };
    // Each row makes one part too long and leaves the others small, so the error can only be about
    // that part. The two rows with a state measure the same text: 135745 and 37440 differ by the
    // distance between the two limits, 98305. Both numbers change with the version list above or
    // with what an entry writes.
    const Case cases[] = {
        {platform::windows_system,
         heavy_setup(),
         {},
         {},
         "The argument of hook 'on_instance_setup' is .+ characters too long for Windows's command line "
         "\\(32766 at most\\)"},
        {platform::linux_system, heavy_setup(), {}, {}, ""},
        {platform::windows_system,
         json::Value{},
         full_version_list(),
         {},
         "ZORV_PLUGIN_STATE for hook 'on_instance_setup' is 135745 characters too long for Windows's "
         "environment"},
        {platform::linux_system,
         json::Value{},
         full_version_list(),
         {},
         "ZORV_PLUGIN_STATE for hook 'on_instance_setup' is 37440 bytes too long for Linux's environment"},
        {platform::windows_system,
         json::Value{},
         {},
         {"${PLUGIN_DIR}/" + std::string(40'000, 'x')},
         "Argument 1 of the command for hook 'on_instance_setup' is"},
    };
    for (const auto& [system, argument, state, handler_args, failure] : cases) {
        // Built anew for each row, so that no state is left over from the row before.
        const auto plugin = std::make_shared<Plugin>();
        plugin->id = "heavy";
        plugin->directory = "C:\\plugins\\heavy";
        plugin->state = std::make_shared<PersistentState>();
        plugin->state->set(state);
        const HookCall call{.plugin = plugin,
                            .hook = hooks::on_instance_setup.erased(),
                            .argument = argument,
                            .plugin_ids = {"heavy"}};
        const ExecuteHandler handler{.executable = "${PLUGIN_DIR}/hook${EXE_EXTENSION}",
                                     .args = handler_args};
        test::RecordingOutput output;
        const auto found =
            test::failure_of([&, &system = system] { prepare_command(handler, call, output, system); });
        // An empty pattern would match any message, so a row that must fit is compared with what
        // failure_of returns when nothing is thrown.
        if (failure.empty())
            EXPECT_EQ(found, "no failure") << system.name;
        else
            EXPECT_THAT(found, ContainsRegex(failure)) << system.name;
    }
}

} // namespace
} // namespace zorv::plugin
