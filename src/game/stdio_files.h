#pragma once

#include "base/safe_paths.h"

namespace zorv::game {

/// The files that stand for a game's standard streams.
struct StdioFiles {
    fs::path stdout_path;
    fs::path stdin_path;

    /// Paths in `folder` that are named after this moment. Nothing is created.
    static StdioFiles named_now(const fs::path& folder);

    /// Removes the files that exist, and the input pipe.
    void remove() const;
};

} // namespace zorv::game
