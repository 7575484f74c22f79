/*
 * Does file work relative to a folder held open by its descriptor, so that renaming the folder or
 * changing a link on its path does not send later steps elsewhere. An entry is given by a single
 * name, which is checked and then passed with the descriptor to the system call; `path_` serves
 * for messages and for the paths of what is opened from here. `child` goes down one level without
 * following a link, and `remove_tree` builds on it. Steps that create, link, rename or remove an
 * entry call `FolderStepWatch::before` first.
 */
#include "platform/open_folder.h"

#include "platform/failure.h"
#include "platform/linux/descriptor.h"
#include "platform/linux/entry_kind.h"

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv::platform {
namespace {

/// A name of one entry, never a path: the steps below a folder take one name at a time.
void refuse_other_than_a_name(const fs::path& folder, const fs::path& name) {
    refuse_nul(name.native());
    // `a/b`, `/a` and `a/` all have a parent path, so each is refused; `.` and `..` have none and
    // need their own tests.
    if (name.empty() || name.has_parent_path() || name == "." || name == "..")
        throw_not_a_name(folder, name);
}

} // namespace

OpenFolder::OpenFolder(const fs::path& path) : path_{path} {
    refuse_nul(path.native());
    FolderStepWatch::before(FolderStep::Open, path);
    // Links in `path` are followed here, unlike in `child`, which starts from a folder already
    // open.
    handle_ = Handle{uninterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); })};
    if (!handle_)
        throw_last_error(path);
}

fs::path OpenFolder::real_path() const {
    // The kernel keeps this link up to date, so it gives the folder's present place even after a
    // move, where `path_` keeps the old one.
    return fs::read_symlink("/proc/self/fd/" + std::to_string(descriptor(handle_)));
}

EntryKind OpenFolder::entry_kind(const fs::path& name) const {
    refuse_other_than_a_name(path_, name);
    struct stat status {};
    // A link is reported as itself, and only `ENOENT` counts as missing.
    if (::fstatat(descriptor(handle_), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            throw_last_error(path_ / name);
        return EntryKind::Missing;
    }
    return entry_kind_of(status.st_mode);
}

std::vector<fs::path> OpenFolder::names() const {
    // The listing gets a descriptor of its own, which it closes; it starts at the beginning whatever was
    // read.
    const int copy = ::fcntl(descriptor(handle_), F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        throw_last_error(path_);
    const auto close = [](DIR* listing) { ::closedir(listing); };
    // Once this succeeds the listing owns `copy`; closing it leaves `handle_` open.
    const std::unique_ptr<DIR, decltype(close)> listing{::fdopendir(copy), close};
    if (!listing) {
        ::close(copy);
        throw_last_error(path_);
    }
    ::rewinddir(listing.get());
    std::vector<fs::path> names;
    // `readdir` returns null both at the end and on failure, so `errno` is cleared before each
    // call to tell them apart afterwards.
    for (errno = 0; const auto* entry = ::readdir(listing.get()); errno = 0)
        if (const std::string_view name = entry->d_name; name != "." && name != "..")
            names.emplace_back(name);
    if (errno != 0)
        throw_last_error(path_);
    return names;
}

OpenFolder OpenFolder::folder(const fs::path& name) const {
    return child(name, false);
}

OpenFolder OpenFolder::folder_creating(const fs::path& name) const {
    return child(name, false, true);
}

OpenFolder OpenFolder::child(const fs::path& name, bool, bool creating) const {
    refuse_other_than_a_name(path_, name);
    const auto path = path_ / name;
    // Whatever is in the way stays, and is refused below like any other entry that is no folder.
    if (creating) {
        FolderStepWatch::before(FolderStep::Create, path);
        // An entry that already exists is no failure, so a folder made meanwhile by another
        // process is simply opened.
        if (::mkdirat(descriptor(handle_), name.c_str(), 0777) != 0 && errno != EEXIST)
            throw_last_error(path);
    }
    FolderStepWatch::before(FolderStep::Open, path);
    Handle handle{uninterrupted([&] {
        return ::openat(descriptor(handle_), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    })};
    if (!handle) {
        if (errno == ELOOP || errno == ENOTDIR)
            throw_not_a_folder(path);
        throw_last_error(path);
    }
    return OpenFolder{path, std::move(handle)};
}

// An entry that is missing, or is a folder, ends the call without an error.
void OpenFolder::remove_file(const fs::path& name) const {
    refuse_other_than_a_name(path_, name);
    FolderStepWatch::before(FolderStep::Remove, path_ / name);
    // Flags of 0 remove a link itself, and refuse a folder.
    if (::unlinkat(descriptor(handle_), name.c_str(), 0) != 0 && errno != ENOENT && errno != EISDIR)
        throw_last_error(path_ / name);
}

void OpenFolder::remove_tree(const fs::path& name) const {
    const auto kind = entry_kind(name);
    if (kind == EntryKind::Missing)
        return;
    if (kind == EntryKind::Folder) {
        // The kind seen may be out of date by now; `child` then throws rather than follow a link
        // put in the folder's place.
        const auto inner = child(name, true);
        for (const auto& entry : inner.names())
            inner.remove_tree(entry);
    }
    remove_entry(name, kind);
}

// Leaves the check of `name` to `remove_tree`, whose call of `entry_kind` makes it.
void OpenFolder::remove_entry(const fs::path& name, EntryKind seen) const {
    FolderStepWatch::before(FolderStep::Remove, path_ / name);
    // Each flag refuses the other kind, so an entry swapped since it was seen stays.
    const int flags = seen == EntryKind::Folder ? AT_REMOVEDIR : 0;
    if (::unlinkat(descriptor(handle_), name.c_str(), flags) == 0 || errno == ENOENT)
        return;
    if (errno == ENOTDIR || errno == EISDIR)
        throw_replaced(path_ / name);
    throw_last_error(path_ / name);
}

void OpenFolder::rename_over(const fs::path& from, const OpenFolder& destination, const fs::path& to) const {
    refuse_other_than_a_name(path_, from);
    refuse_other_than_a_name(destination.path_, to);
    FolderStepWatch::before(FolderStep::Rename, path_ / from);
    // Replaces an existing `to` in one step, so others see the old entry or the new one; both
    // folders must be on one file system.
    if (::renameat(descriptor(handle_), from.c_str(), descriptor(destination.handle_), to.c_str()) != 0)
        throw_last_error(destination.path_ / to);
}

bool OpenFolder::try_exchange(const fs::path& name, const OpenFolder& destination,
                              const fs::path& other) const {
    refuse_other_than_a_name(path_, name);
    refuse_other_than_a_name(destination.path_, other);
    FolderStepWatch::before(FolderStep::Rename, path_ / name);
    // Both entries must exist. Every refusal by the system gives false, with the reason left in
    // `errno`.
    return ::renameat2(descriptor(handle_),
                       name.c_str(),
                       descriptor(destination.handle_),
                       other.c_str(),
                       RENAME_EXCHANGE) == 0;
}

std::optional<File> OpenFolder::try_create_file(const fs::path& name, Permissions permissions) const {
    refuse_other_than_a_name(path_, name);
    FolderStepWatch::before(FolderStep::Create, path_ / name);
    // An entry of any kind, even a dangling link, makes this fail with `EEXIST`.
    if (auto handle = File::open_handle_in(handle_, name, OpenMode::CreateNew, permissions))
        return File{std::move(handle), path_ / name};
    // The empty handle closes nothing when it goes, so `errno` is still that of the open.
    if (errno != EEXIST)
        throw_last_error(path_ / name);
    return std::nullopt;
}

std::optional<File> OpenFolder::try_open_file(const fs::path& name) const {
    refuse_other_than_a_name(path_, name);
    if (auto handle = File::open_handle_in(handle_, name, OpenMode::Read, Permissions::Normal)) {
        // A folder opens to be read too, but it is no file: refused, as Windows refuses it.
        struct stat status {};
        if (::fstat(descriptor(handle), &status) != 0)
            throw_last_error(path_ / name);
        if (S_ISDIR(status.st_mode))
            throw_error(std::errc::is_a_directory, to_utf8(path_ / name));
        return File{std::move(handle), path_ / name};
    }
    // A link under this name fails with `ELOOP`, so it throws and is not taken for a missing file.
    if (errno != ENOENT)
        throw_last_error(path_ / name);
    return std::nullopt;
}

File OpenFolder::open_file_appending(const fs::path& name) const {
    refuse_other_than_a_name(path_, name);
    FolderStepWatch::before(FolderStep::Create, path_ / name);
    auto handle = File::open_handle_in(handle_, name, OpenMode::Append, Permissions::Normal);
    if (!handle)
        throw_last_error(path_ / name);
    return File{std::move(handle), path_ / name};
}

bool OpenFolder::holds(const fs::path& name, const File& file) const {
    refuse_other_than_a_name(path_, name);
    struct stat ours {};
    if (::fstat(descriptor(file.handle()), &ours) != 0)
        throw_last_error(path_ / name);
    struct stat named {};
    // Compares the entry itself, so a symbolic link to the file does not count, unlike in
    // `File::is_at`; an entry that cannot be looked up gives false.
    return ::fstatat(descriptor(handle_), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           named.st_dev == ours.st_dev && named.st_ino == ours.st_ino;
}

void OpenFolder::create_hard_link(const fs::path& target, const fs::path& name) const {
    // A relative `target` starts from the process's current folder, while `name` is in this one.
    refuse_nul(target.native());
    refuse_other_than_a_name(path_, name);
    FolderStepWatch::before(FolderStep::Link, path_ / name);
    // A hard link to a relative symbolic link would lead nowhere from its new folder.
    if (::linkat(AT_FDCWD, target.c_str(), descriptor(handle_), name.c_str(), AT_SYMLINK_FOLLOW) != 0)
        throw_last_error(target);
}

void OpenFolder::create_symbolic_link(const fs::path& target, const fs::path& name) const {
    refuse_nul(target.native());
    refuse_other_than_a_name(path_, name);
    FolderStepWatch::before(FolderStep::Link, path_ / name);
    // The target is stored as written and need not exist; a relative one is later resolved from
    // this folder.
    if (::symlinkat(target.c_str(), descriptor(handle_), name.c_str()) != 0)
        throw_last_error(path_ / name);
}

void OpenFolder::flush() const {
    ::fsync(descriptor(handle_));
}

OpenFolder OpenFolder::duplicate() const {
    // The copy has its own number and can outlive this object, though both share one reading
    // position, which `names` rewinds.
    Handle copy{::fcntl(descriptor(handle_), F_DUPFD_CLOEXEC, 0)};
    if (!copy)
        throw_last_error(path_);
    return OpenFolder{path_, std::move(copy)};
}

} // namespace zorv::platform
