#include "platform/open_folder.h"

#include "platform/failure.h"

#include <atomic>

namespace zorv::platform {
namespace {

std::atomic<const FolderStepWatch::Watch*> current_watch{nullptr};

} // namespace

std::optional<OpenFolder> OpenFolder::try_open(const fs::path& path) {
    try {
        return OpenFolder{path};
    } catch (const std::system_error& error) {
        if (error.code() != std::errc::no_such_file_or_directory &&
            error.code() != std::errc::not_a_directory)
            throw;
    }
    return std::nullopt;
}

FolderStepWatch::FolderStepWatch(Watch watch) : watch_{std::move(watch)} {
    current_watch.store(&watch_);
}

FolderStepWatch::~FolderStepWatch() {
    current_watch.store(nullptr);
}

void FolderStepWatch::before(FolderStep step, const fs::path& path) {
    if (const auto* watch = current_watch.load())
        (*watch)(step, path);
}

// The folder that holds `path` is where the removal starts, so a link on the way there is the player's; below
// it, nothing is followed.
void remove_tree(const fs::path& path) {
    const auto named = path.has_filename() ? path : path.parent_path();
    const auto name = named.filename();
    if (name.empty() || name == "." || name == "..")
        throw_error(std::errc::invalid_argument,
                    "Refused to remove " + to_utf8(path) + ", which names no entry");
    const auto parent = named.parent_path();
    if (const auto folder = OpenFolder::try_open(parent.empty() ? fs::path{"."} : parent))
        folder->remove_tree(name);
}

} // namespace zorv::platform
