#pragma once

#include "game/launch_options.h"
#include "game/library.h"

#include <span>
#include <string>
#include <vector>

namespace zorv::game {

/// The libraries, the loader's additions and the game's JAR, each once. Of several ASM libraries, with which
/// mod loaders refuse to start, only the newest stays.
std::vector<std::string> build_classpath(std::span<const LibraryFile> libraries,
                                         const LaunchModifications& modifications, const fs::path& game_jar);

} // namespace zorv::game
