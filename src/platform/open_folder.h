#pragma once

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/handle.h"
#include "platform/utf8.h"

#include <functional>
#include <optional>
#include <vector>

namespace zorv::platform {

/// The folder that holds `path`: the working folder where `path` names none.
fs::path folder_of(const fs::path& path);

/// The entry that `path` names, which a trailing separator names too.
fs::path named_entry(const fs::path& path);

/// As `named_entry`, refusing a path whose last name is none, "." or "..": its removal would take a folder
/// that holds it.
fs::path entry_to_remove(const fs::path& path);

/// A folder held open, which stays that folder whatever is renamed or linked into its place later, so that
/// what is checked of it is what is changed in it. Everything below it is reached from it, one name at a
/// time, and never through a link: whatever is swapped in meanwhile, no step leaves it.
class OpenFolder {
public:
    /// Links on the way are followed: this is where an operation starts, and a link that the player made
    /// leads there. The watch sees it as an `Open` step.
    explicit OpenFolder(const fs::path& path);
    /// Nothing where there is no folder at `path`.
    static std::optional<OpenFolder> try_open(const fs::path& path);

    const fs::path& path() const { return path_; }
    /// Where the folder is now, every link followed.
    fs::path real_path() const;

    /// What is at `name` in this folder. A link is not followed.
    EntryKind entry_kind(const fs::path& name) const;
    /// The names in this folder, in no order.
    std::vector<fs::path> names() const;

    /// The folder `name` in this one. A link or a file in its place is refused.
    OpenFolder folder(const fs::path& name) const;
    /// As `folder`, creating it first where there is nothing of that name.
    OpenFolder folder_creating(const fs::path& name) const;

    /// Removes the file or link of this name, never what a link leads to, and never a folder. Nothing happens
    /// if there is none.
    void remove_file(const fs::path& name) const;
    /// Removes whatever is at `name`, with all that a folder holds, if anything. A link is removed, never
    /// followed; a folder that becomes a link or a file while it is removed is refused.
    void remove_tree(const fs::path& name) const;
    /// Renames `from` in this folder to `to` in `destination` in one step, replacing a file or link there.
    void rename_over(const fs::path& from, const OpenFolder& destination, const fs::path& to) const;
    /// Swaps `name` in this folder with `other` in `destination` in one step; false where the system cannot,
    /// or either is missing.
    bool try_exchange(const fs::path& name, const OpenFolder& destination, const fs::path& other) const;

    /// Creates the file `name`, open to read and write; nothing when something has that name already.
    std::optional<File> try_create_file(const fs::path& name, Permissions permissions) const;
    /// Opens the file `name` to read it; nothing when there is none. A link is not followed.
    std::optional<File> try_open_file(const fs::path& name) const;
    /// Opens the file `name` to add to its end, creating it where there is none. A link in its place is
    /// refused.
    File open_file_appending(const fs::path& name) const;
    /// Whether `name` in this folder is `file` itself.
    bool holds(const fs::path& name, const File& file) const;

    /// Makes `name` here another name of the file `target`, following a link at `target`.
    void create_hard_link(const fs::path& target, const fs::path& name) const;
    /// Makes `name` here a link that stores `target` as it is given.
    void create_symbolic_link(const fs::path& target, const fs::path& name) const;

    /// Makes the renames in this folder survive a power cut, as far as the file system can.
    void flush() const;
    /// Another handle of this very folder, which stays with it as this one does.
    OpenFolder duplicate() const;

private:
    OpenFolder(fs::path path, Handle handle) : path_{std::move(path)}, handle_{std::move(handle)} {}

    /// `removable` also asks for the right to remove it; `creating` makes it where it is missing.
    OpenFolder child(const fs::path& name, bool removable, bool creating = false) const;
    void remove_entry(const fs::path& name, EntryKind seen) const;

    fs::path path_;
    Handle handle_;
};

/// The steps that an `OpenFolder` takes below itself.
enum class FolderStep { Open, Remove, Rename, Create, Link };

/// While it lives, `watch` is called before each step below an open folder, with the path that the step
/// works on, so that a test can change the folders between two steps. One at a time; no program sets one.
class FolderStepWatch {
public:
    using Watch = std::function<void(FolderStep, const fs::path&)>;

    explicit FolderStepWatch(Watch watch);
    FolderStepWatch(const FolderStepWatch&) = delete;
    FolderStepWatch& operator=(const FolderStepWatch&) = delete;
    ~FolderStepWatch();

    /// Tells the watch, if there is one.
    static void before(FolderStep step, const fs::path& path);

private:
    Watch watch_;
};

} // namespace zorv::platform
