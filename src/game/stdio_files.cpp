/*
 * Builds a stdout and a stdin path from one clock reading, and later removes what stands at them.
 */
#include "game/stdio_files.h"

#include "base/files.h"
#include "platform/input_pipe.h"

#include <fmt/core.h>

#include <chrono>

namespace zorv::game {

StdioFiles StdioFiles::named_now(const fs::path& folder) {
    // Read once, so that both names carry the same count of seconds, fraction included, and can be
    // matched as a pair.
    const std::chrono::duration<double> now = std::chrono::system_clock::now().time_since_epoch();
    const auto named = [&](std::string_view stream) {
        return folder / to_path(fmt::format("{}_{}", stream, now.count()));
    };
    return {named("stdout"), named("stdin")};
}

void StdioFiles::remove() const {
    platform::InputPipe::remove(stdin_path);
    remove_path(stdin_path);
    remove_path(stdout_path);
}

} // namespace zorv::game
