#include "platform/open_folder.h"

#include "platform/failure.h"

#include <atomic>

namespace zorv::platform {
namespace {

fs::path folder_of(const fs::path& path) {
    const auto parent = path.parent_path();
    return parent.empty() ? fs::path{"."} : parent;
}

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
    if (const auto folder = OpenFolder::try_open(folder_of(named)))
        folder->remove_tree(name);
}

// As a removal does, each side starts from the folder that holds it, and the names are taken beneath those.
// One folder is opened once, so that both names are in it whatever takes its place meanwhile.
void rename_over(const fs::path& from, const fs::path& to) {
    const OpenFolder source{folder_of(from)};
    if (folder_of(from) == folder_of(to))
        return source.rename_over(from.filename(), source, to.filename());
    const OpenFolder destination{folder_of(to)};
    source.rename_over(from.filename(), destination, to.filename());
}

} // namespace zorv::platform
