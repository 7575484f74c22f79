#pragma once

#include "base/files.h"
#include "launcher/instances/lockfile.h"

#include <span>
#include <string>
#include <vector>

namespace zorv::launcher {

/// An update changes many files and then the lock file, and can be killed between any two of them. So that
/// the game is not left with two releases of a mod, the journal names each file of ours before it is placed
/// or released, with the kind and name of its addon. What it names and the lock file does not is deleted by
/// this update, or else by the next, under the lock file's rule, since a copied instance brings its journal.
///
/// While it is open, no other launcher changes the instance's addons.
class AddonJournal {
public:
    explicit AddonJournal(const fs::path& lockfile);

    /// Whether an update has begun to change files and has not finished.
    static bool is_pending(const fs::path& lockfile);

    void note(std::span<const ReleasedFile> files);
    void note(const ReleasedFile& file);
    /// Those of unfinished earlier updates too.
    const std::vector<ReleasedFile>& files() const { return files_; }
    const fs::path& path() const { return path_; }

    /// The files are those of the lock file again.
    void finish();
    /// This update has undone its changes.
    void withdraw() noexcept;

private:
    fs::path path_;
    FileLock lock_;
    bool was_pending_ = false;
    std::vector<ReleasedFile> files_;
};

} // namespace zorv::launcher
