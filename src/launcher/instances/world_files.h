#pragma once

#include "base/paths.h"

#include <cstddef>
#include <optional>

namespace zorv::launcher {

/// The files in a game's `world_files` folder, which all of its worlds share.
class WorldFiles {
public:
    /// Creates the `saves` and `world_files` folders, if it can.
    explicit WorldFiles(const fs::path& game_dir);

    /// True at the first look, and whenever there are more worlds than at the last.
    bool has_new_worlds();

    /// Links every file into every world. The first time it replaces what is there, later it fills the gaps.
    void share();

private:
    fs::path saves_;
    fs::path shared_;
    std::optional<std::size_t> world_count_;
    bool has_shared_ = false;
};

} // namespace zorv::launcher
