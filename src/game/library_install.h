#pragma once

#include "game/file_batch.h"
#include "game/version_files.h"

#include <vector>

namespace zorv::game {

/// The version's libraries that are missing or damaged, in the batch of its files, and then their native
/// code unpacked.
class LibraryInstallation {
public:
    /// Makes the folders and finds what is to be fetched. Both arguments must outlive it.
    LibraryInstallation(const LoadedVersion& version, const InstallContext& context);
    LibraryInstallation(const LibraryInstallation&) = delete;
    LibraryInstallation& operator=(const LibraryInstallation&) = delete;

    void announce(LauncherOutput& output) const;
    /// `batch` must outlive its run.
    void start(FileBatch& batch) const;
    /// Once the batch has run: unpacks the native code.
    void finish(LauncherOutput& output) const;

private:
    const InstallContext& context_;
    fs::path natives_;
    std::vector<LibraryFile> files_;
    std::vector<const LibraryFile*> outdated_;
};

} // namespace zorv::game
