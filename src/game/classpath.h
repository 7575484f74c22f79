#pragma once

#include "game/launch_options.h"
#include "game/library.h"

#include "platform/process.h"
#include "platform/system.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::game {

/// A launch command as the system will carry it.
struct FittedCommand {
    platform::Command command;
    /// To be written where the command's "@" argument says, before the start.
    std::optional<std::string> argument_file;
};

/// The text of `path` for Java, which a name that is not Unicode would give another file or none: such a
/// path fails with `failure`, beneath a sentence that names it.
std::string text_for_java(const fs::path& path, std::string_view failure);

/// The libraries, the loader's additions and the game's JAR, each once. Of several ASM libraries, with which
/// mod loaders refuse to start, only the newest stays.
std::vector<std::string> build_classpath(std::span<const LibraryFile> libraries,
                                         const LaunchModifications& modifications, const fs::path& game_jar);

/// Leaves a command that the system carries as it is. Otherwise the "-cp" before `classpath` and the
/// classpath become an argument file at `argument_file` for Java 9 and later, which read one; for older ones
/// the entries become relative to the working folder, and if that is still too long they go in the CLASSPATH
/// variable. Each keeps the classpath's order. Fails when no form fits, saying by how much the classpath is
/// too long.
FittedCommand fit_classpath(platform::Command command, std::string_view classpath, std::uint16_t java_major,
                            const fs::path& argument_file, const platform::System& system);

/// Fails as `fit_classpath` would for a classpath that no form carries, before anything is fetched for it.
void check_classpath_fits(std::string_view classpath, const fs::path& working_folder,
                          std::uint16_t java_major, const platform::System& system);

} // namespace zorv::game
