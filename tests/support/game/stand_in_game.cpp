/*
 * Locates the programs that play the game in tests and reads back what they print. The paths come
 * from the build's definitions, and `java_program` wraps them as the content of a runtime's Java
 * executable. A test launches the game, obtains a `GameReport` by waiting for a line in the output
 * file, and then queries that text by label.
 */
#include "support/game/stand_in_game.h"

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "platform/environment.h"
#include "platform/process_table.h"
#include "support/platform/eventually.h"

#include <fmt/core.h>

#include <algorithm>

namespace zorv::test {

fs::path stand_in_game_jar() {
    return to_path(ZORV_JAR_FOLDER "/stand_in_game.jar");
}

fs::path stand_in_loader_jar() {
    return to_path(ZORV_JAR_FOLDER "/stand_in_loader.jar");
}

fs::path real_java() {
    return to_path(ZORV_JAVA);
}

fs::path stand_in_java() {
    return to_path(ZORV_STAND_IN_JAVA);
}

std::string java_program(const platform::System& system) {
    // Compared by address, so `system` must be the shared object itself and not a copy.
    if (&system == &platform::windows_system && &platform::host_system() == &platform::windows_system) {
        // Its games end with the test program too: Windows removes no folder that a program works in.
        platform::set_environment_variable("ZORV_TEST_PROCESS",
                                           std::to_string(platform::current_process_id()));
        return read_file(stand_in_java());
    }
    // `exec` puts the JVM in the shell's own process, so the id that was started is the game's.
    return fmt::format("#!/bin/sh\nexec '{}' \"$@\"\n", to_utf8(real_java()));
}

GameReport GameReport::await(const fs::path& stdout_file, std::string_view line) {
    GameReport report;
    // Each try replaces the text, so a failure quotes the latest output.
    const bool printed = eventually([&] {
        report.text = read_file(stdout_file);
        return std::ranges::count(split_lines(report.text), line) > 0;
    });
    if (!printed)
        fail("The game never printed \"{}\", only:\n{}", line, report.text);
    return report;
}

std::vector<std::string> GameReport::all(std::string_view label) const {
    std::vector<std::string> values;
    for (const auto line : split_lines(text))
        if (const auto parts = split_once(line, ": "); parts && parts->first == label)
            values.emplace_back(parts->second);
    return values;
}

std::string GameReport::value_of(std::string_view option) const {
    const auto arguments = all("argument");
    const auto found = std::ranges::find(arguments, option);
    // The distance is 0 when the option is absent and 1 when nothing follows it.
    return arguments.end() - found > 1 ? found[1] : "missing";
}

} // namespace zorv::test
