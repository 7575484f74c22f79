#pragma once

#include "base/safe_paths.h"
#include "common/output.h"

#include <cstddef>
#include <optional>
#include <set>

namespace zorv::launcher {

/// The files in a game's `world_files` folder, which all of its worlds share.
class WorldFiles {
public:
    /// Creates the `saves` and `world_files` folders, if it can.
    explicit WorldFiles(const fs::path& game_dir);

    /// True at the first look, and whenever there are more worlds than at the last.
    bool has_new_worlds();

    /// Links every file into every world. The first time it replaces what is there, later it fills the gaps.
    /// A link that leads outside the game folder is neither shared from nor written through, and is named
    /// once in a warning.
    void share(LauncherOutput& output);

private:
    fs::path game_;
    fs::path saves_;
    fs::path shared_;
    std::optional<std::size_t> world_count_;
    bool has_shared_ = false;
    std::set<fs::path> passed_over_;
};

} // namespace zorv::launcher
