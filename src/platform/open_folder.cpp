#include "platform/open_folder.h"

#include "platform/failure.h"

#include <atomic>

namespace zorv::platform {
namespace {

std::atomic<const FolderStepWatch::Watch*> current_watch{nullptr};

} // namespace

fs::path folder_of(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path{"."};
}

fs::path named_entry(const fs::path& path) {
    return path.has_filename() ? path : path.parent_path();
}

fs::path entry_to_remove(const fs::path& path) {
    auto named = named_entry(path);
    if (const auto name = named.filename(); name.empty() || name == "." || name == "..")
        throw_error(std::errc::invalid_argument,
                    "Refused to remove " + to_utf8(path) + ", which names no entry");
    return named;
}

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
    const auto named = entry_to_remove(path);
    if (const auto folder = OpenFolder::try_open(folder_of(named)))
        folder->remove_tree(named.filename());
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
