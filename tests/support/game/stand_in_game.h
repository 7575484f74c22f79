#pragma once

#include "base/safe_paths.h"
#include "platform/system.h"

#include <string>
#include <string_view>
#include <vector>

// The stand-in for the game is java/Game.java. It prints lines such as "argument: --username", then "ready",
// and answers each console line with "echo: <line>" until it is told "exit" or its folder is removed.

namespace zorv::test {

inline constexpr std::string_view stand_in_game_class = "standin.Game";
/// Prints "loader: started" and runs the game.
inline constexpr std::string_view stand_in_loader_class = "standin.Loader";

fs::path stand_in_game_jar();
fs::path stand_in_loader_jar();
/// This machine's own Java executable.
fs::path real_java();
/// A program that takes a JVM's arguments and behaves as the stand-in game, for systems where no JVM runs.
fs::path stand_in_java();
/// The contents of `bin/java` in a runtime for `system`. One for this machine's system runs here: Linux's
/// runs the real JVM, and Windows's is `stand_in_java`.
std::string java_program(const platform::System& system = platform::host_system());

/// What a stand-in game has printed.
class GameReport {
public:
    /// Waits until the game has printed `line` to its output file; fails if it never does.
    static GameReport await(const fs::path& stdout_file, std::string_view line = "ready");

    /// The rest of each line that starts with `label` and ": ". The labels are "argument", "classpath",
    /// "property" and "environment" (both NAME=VALUE), "memory" (the JVM's -Xms and -Xmx options),
    /// "directory", "resource" (each file in `resources` of the game folder, as NAME SHA1), "echo" and
    /// "loader".
    std::vector<std::string> all(std::string_view label) const;
    /// The argument that follows `option`, or "missing".
    std::string value_of(std::string_view option) const;

    std::string text;
};

} // namespace zorv::test
