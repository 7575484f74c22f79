#include "base/files.h"

#include "base/damaged_file.h"
#include "base/error.h"
#include "platform/file_system.h"
#include "platform/open_folder.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace zorv {
namespace {

using platform::EntryKind;
using platform::File;
using platform::folder_of;
using platform::named_entry;
using platform::OpenMode;
using platform::Permissions;

constexpr std::string_view work_prefix = ".zorv-";

/// Refuses what is larger than `most`, naming it: before any of it is read where its size says so, else as
/// soon as it has grown past it.
std::string read_to_end(File& file, const fs::path& path, std::optional<std::uint64_t> most = {}) {
    const auto refuse = [&] {
        fail("The file \"{}\" is more than the {} bytes that it may be; check that it is the one meant",
             shown_path(path),
             *most);
    };
    const auto size = file.size();
    if (most && size > *most)
        refuse();
    // One byte to spare, so that finding the end does not grow the text.
    std::string contents(size + 1, '\0');
    std::size_t filled = 0;
    while (const auto count = file.read(std::span{contents}.subspan(filled))) {
        filled += count;
        if (most && filled > *most)
            refuse();
        if (filled == contents.size())
            contents.resize(most ? std::min<std::uint64_t>(2 * filled, *most + 1) : 2 * filled);
    }
    contents.resize(filled);
    return contents;
}

/// For clean-up, where a failure must not hide the outcome of the work itself.
void discard(const platform::OpenFolder& folder, const fs::path& name) noexcept {
    ignore_failure("clean-up must not hide the outcome of the work itself",
                   [&] { folder.remove_file(name); });
}

/// The same names for the same destination in every run, so that leftovers are found without a listing.
fs::path work_name(const fs::path& destination, int slot) {
    const auto name = std::hash<std::string>{}(to_utf8(destination));
    return to_path(fmt::format("{}{:016x}-{}.part", work_prefix, name, slot));
}

/// Every live writer holds the lock of its work file, so a file that can be locked is a leftover.
/// It is removed rather than reused: its permissions may be another writer's.
bool remove_if_abandoned(const platform::OpenFolder& folder, const fs::path& name) {
    bool abandoned = false;
    const auto failure = attempt([&] {
        auto file = folder.try_open_file(name);
        abandoned = file && file->try_lock() && folder.holds(name, *file);
        if (abandoned)
            folder.remove_file(name);
    });
    return abandoned && !failure;
}

std::optional<File> claim(const platform::OpenFolder& folder, const fs::path& name, Permissions permissions) {
    auto file = folder.try_create_file(name, permissions);
    if (!file && remove_if_abandoned(folder, name))
        file = folder.try_create_file(name, permissions);
    // Until it is locked, another writer may take the new file for a leftover.
    if (file)
        file->lock();
    if (file && !folder.holds(name, *file))
        file.reset();
    return file;
}

fs::path followed_if_link(const fs::path& path) {
    const bool leads_somewhere = platform::entry_kind(path) == EntryKind::Link && path_exists(path);
    return leads_somewhere ? platform::real_path(path) : path;
}

/// A file that the player has made private stays so.
Permissions permissions_for(const fs::path& destination, WriteOptions options) {
    if (options.precious && options.permissions == Permissions::Normal)
        if (const auto old = File::try_open(destination, OpenMode::Read))
            return old->permissions();
    return options.permissions;
}

void replace_with_link(const fs::path& target, const platform::OpenFolder& folder, const fs::path& name,
                       LinkMethod method) {
    const auto create = [&](const fs::path& entry) {
        if (method == LinkMethod::Hard)
            folder.create_hard_link(target, entry);
        else
            folder.create_symbolic_link(target, entry);
    };
    try {
        return create(name);
    } catch (const std::system_error& error) {
        if (error.code() != std::errc::file_exists)
            throw;
    }
    // Replacing a file with a link that leads to it would destroy it.
    const auto link = folder.path() / name;
    if (path_exists(target) && path_exists(link) &&
        platform::real_path(target) == platform::real_path(link) &&
        (folder.entry_kind(name) != EntryKind::Link || is_same_path(target, link)))
        return;

    const StagedFile claimed{folder, name};
    const auto staged = fs::path{claimed.path().filename()} += ".link";
    discard(folder, staged);
    create(staged);
    const auto failure = attempt([&] { folder.rename_over(staged, folder, name); });
    // Renaming one hard link over another to the same file leaves both.
    discard(folder, staged);
    if (failure)
        throw Error{*failure};
}

File acquire_lock(const platform::OpenFolder& folder, const fs::path& name) {
    for (;;) {
        auto file = folder.try_create_file(name, Permissions::Normal);
        if (!file)
            file = folder.try_open_file(name);
        // The holder before us has removed the file that we waited on, before we could open it or after.
        if (file) {
            file->lock();
            if (folder.holds(name, *file))
                return std::move(*file);
        }
    }
}

} // namespace

std::string read_file(const fs::path& path) {
    return throwing_error([&] {
        File file{path, OpenMode::Read};
        return read_to_end(file, path);
    });
}

std::optional<std::string> read_file_if_present(const fs::path& path) {
    return throwing_error([&] {
        auto file = File::try_open(path, OpenMode::Read);
        return file ? std::optional{read_to_end(*file, path)} : std::nullopt;
    });
}

std::string read_file(const fs::path& path, std::uint64_t most) {
    return throwing_error([&] {
        File file{path, OpenMode::Read};
        return read_to_end(file, path, most);
    });
}

std::optional<std::string> read_file_if_present(const fs::path& path, std::uint64_t most) {
    return throwing_error([&] {
        auto file = File::try_open(path, OpenMode::Read);
        return file ? std::optional{read_to_end(*file, path, most)} : std::nullopt;
    });
}

std::optional<std::string> read_file_if_present(const platform::OpenFolder& folder, const fs::path& name) {
    return throwing_error([&] {
        if (folder.entry_kind(name) == EntryKind::Link)
            return read_file_if_present(folder.real_path() / name);
        auto file = folder.try_open_file(name);
        return file ? std::optional{read_to_end(*file, folder.path() / name)} : std::nullopt;
    });
}

void read_file_in_pieces(const fs::path& path, const ByteSink& sink) {
    throwing_error([&] {
        File file{path, OpenMode::Read};
        std::vector<char> buffer(std::clamp<std::uint64_t>(file.size(), 4096, 256 * 1024));
        while (const auto count = file.read(buffer))
            sink({buffer.data(), count});
    });
}

void write_file(const fs::path& path, std::string_view contents, WriteOptions options) {
    StagedFile staged{path, options};
    staged.write(contents);
    staged.commit();
}

void copy_whole_file(const fs::path& from, const fs::path& to, WriteOptions options) {
    throwing_error([&] {
        File source{from, OpenMode::Read};
        if (options.permissions == Permissions::Normal)
            options.permissions = source.permissions();
        StagedFile staged{to, options};
        staged.copy_from(source);
        staged.commit();
    });
}

void copy_whole_file(const fs::path& from, const platform::OpenFolder& folder, const fs::path& name,
                     WriteOptions options) {
    throwing_error([&] {
        File source{from, OpenMode::Read};
        if (options.permissions == Permissions::Normal)
            options.permissions = source.permissions();
        StagedFile staged{folder, name, options};
        staged.copy_from(source);
        staged.commit();
    });
}

void link_file(const fs::path& target, const fs::path& link, LinkMethod method) {
    link_file(target, open_folder_creating(folder_of(link)), link.filename(), method);
}

void link_file(const fs::path& target, const platform::OpenFolder& folder, const fs::path& name,
               LinkMethod method) {
    if (method != LinkMethod::Copy) {
        try {
            return replace_with_link(target, folder, name, method);
        } catch (const std::system_error& error) {
            if (!platform::is_link_refusal(error.code()) && error.code() != std::errc::cross_device_link)
                throw Error::current();
        }
    }
    copy_whole_file(target, folder, name);
}

// The link is made beside its place and checked there before it takes that place, so that nobody meets an
// entry that shows another file.
bool link_checked_file(const fs::path& target, File& held, const platform::OpenFolder& folder,
                       const fs::path& name, LinkMethod method) {
    if (method != LinkMethod::Copy) {
        try {
            const StagedFile claimed{folder, name};
            const auto staged = fs::path{claimed.path().filename()} += ".link";
            discard(folder, staged);
            if (method == LinkMethod::Hard)
                folder.create_hard_link(target, staged);
            else
                folder.create_symbolic_link(target, staged);
            bool is_held = false;
            const auto failure = attempt([&] {
                // A hard link is looked at through the folder itself; a symbolic one leads by its path
                // wherever it is met, so that is where it is checked.
                is_held = method == LinkMethod::Hard ? folder.holds(staged, held)
                                                     : held.is_at(folder.real_path() / staged);
                if (is_held)
                    folder.rename_over(staged, folder, name);
            });
            discard(folder, staged);
            if (failure)
                throw Error{*failure};
            return is_held;
        } catch (const std::system_error& error) {
            if (!platform::is_link_refusal(error.code()) && error.code() != std::errc::cross_device_link)
                throw Error::current();
        }
    }
    throwing_error([&] {
        held.seek(0);
        StagedFile staged{folder, name, {.permissions = held.permissions()}};
        staged.copy_from(held);
        staged.commit();
    });
    return true;
}

platform::OpenFolder open_folder_creating(const fs::path& folder) {
    return throwing_error([&] {
        if (auto open = platform::OpenFolder::try_open(folder))
            return std::move(*open);
        create_folders(folder);
        return platform::OpenFolder{folder};
    });
}

std::optional<platform::OpenFolder> open_folder_inside(const platform::OpenFolder& top,
                                                       const fs::path& path) {
    return throwing_error([&]() -> std::optional<platform::OpenFolder> {
        std::error_code error;
        const auto real = fs::canonical(path, error);
        if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
            return std::nullopt;
        if (error)
            fail("{}: {}", to_utf8(path), error.message());
        const auto top_real = top.real_path();
        if (!is_same_path(real, top_real) && !is_inside(real, top_real))
            return std::nullopt;
        auto folder = top.duplicate();
        try {
            for (const auto& name : real.lexically_relative(top_real))
                if (name != ".")
                    folder = folder.folder(name);
        } catch (const std::system_error& error) {
            // A link swapped in on the way leads where `path` no longer did when it was checked.
            if (error.code() == std::errc::not_a_directory)
                return std::nullopt;
            throw;
        }
        return folder;
    });
}

std::optional<platform::OpenFolder> open_folder_creating_inside(const platform::OpenFolder& top,
                                                                const fs::path& path) {
    return throwing_error([&]() -> std::optional<platform::OpenFolder> {
        // The names below the last folder of the path that is there, which alone are made.
        std::vector<fs::path> missing;
        auto there = path;
        while (platform::entry_kind(there) == EntryKind::Missing) {
            if (!there.has_relative_path())
                return std::nullopt;
            missing.push_back(there.filename());
            there = there.parent_path();
        }
        auto folder = open_folder_inside(top, there);
        fs::path rest;
        for (auto name = missing.rbegin(); name != missing.rend(); ++name)
            rest /= *name;
        try {
            for (const auto& name : rest.lexically_normal()) {
                // Above what is there, it would be found by its path again.
                if (!folder || name == "..")
                    return std::nullopt;
                if (!name.empty() && name != ".")
                    folder = folder->folder_creating(name);
            }
        } catch (const std::system_error& error) {
            if (error.code() == std::errc::not_a_directory)
                return std::nullopt;
            throw;
        }
        return folder;
    });
}

bool remove_inside(const platform::OpenFolder& top, const fs::path& path) {
    const auto named = throwing_error([&] { return platform::entry_to_remove(path); });
    const auto name = named.filename();
    if (!path_exists(folder_of(named)))
        return true;
    const auto folder = open_folder_inside(top, folder_of(named));
    if (folder)
        throwing_error([&] { folder->remove_tree(name); });
    return folder.has_value();
}

void create_folders(const fs::path& folder) {
    std::error_code error;
    if (!folder.empty())
        fs::create_directories(folder, error);
    if (error)
        fail("{}: {}", to_utf8(folder), error.message());
}

void remove_path(const fs::path& path) {
    throwing_error([&] { platform::remove_tree(path); });
}

bool path_exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

fs::directory_iterator entries_or_none(const fs::path& folder, std::string_view reason) {
    std::error_code error;
    fs::directory_iterator entries{folder, error};
    if (error && error != std::errc::no_such_file_or_directory)
        log_dropped_failure(reason, Error{fmt::format("{}: {}", to_utf8(folder), error.message())});
    return entries;
}

bool is_work_file(const fs::path& path) {
    return to_utf8(path.filename()).starts_with(work_prefix);
}

StagedFile::StagedFile(const fs::path& destination, WriteOptions options) : precious_{options.precious} {
    throwing_error([&] {
        const auto followed = precious_ ? followed_if_link(destination) : destination;
        stage_in(open_folder_creating(folder_of(followed)), followed.filename(), options);
    });
}

StagedFile::StagedFile(const platform::OpenFolder& folder, const fs::path& name, WriteOptions options)
    : precious_{options.precious} {
    throwing_error([&] {
        const auto destination = folder.path() / name;
        if (precious_ && folder.entry_kind(name) == EntryKind::Link) {
            const auto followed = followed_if_link(destination);
            return stage_in(open_folder_creating(folder_of(followed)), followed.filename(), options);
        }
        stage_in(folder.duplicate(), name, options);
    });
}

StagedFile StagedFile::borrowing(const platform::OpenFolder& folder, const fs::path& name) {
    StagedFile staged;
    throwing_error([&] { staged.stage_beneath(folder, name, {}); });
    return staged;
}

void StagedFile::stage_in(platform::OpenFolder folder, const fs::path& name, WriteOptions options) {
    owned_folder_ = std::move(folder);
    stage_beneath(*owned_folder_, name, options);
}

void StagedFile::stage_beneath(const platform::OpenFolder& folder, const fs::path& name,
                               WriteOptions options) {
    if (!owned_folder_)
        borrowed_folder_ = &folder;
    name_ = name;
    const auto permissions = permissions_for(folder.path() / name_, options);
    for (int slot = 0; !file_; ++slot) {
        const auto work = work_name(name_, slot);
        path_ = folder.path() / work;
        file_ = claim(folder, work, permissions);
    }
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : owned_folder_{std::move(other.owned_folder_)},
      borrowed_folder_{other.borrowed_folder_},
      name_{std::move(other.name_)},
      path_{std::move(other.path_)},
      precious_{other.precious_},
      file_{std::exchange(other.file_, std::nullopt)} {}

StagedFile::~StagedFile() {
    if (file_)
        discard(folder(), path_.filename());
}

void StagedFile::write(std::string_view bytes) {
    throwing_error([&] { file_.value().write(bytes); });
}

void StagedFile::copy_from(File& source) {
    throwing_error([&] { file_.value().copy_from(source); });
}

void StagedFile::commit() {
    throwing_error([&] {
        if (precious_)
            file_.value().flush();
        folder().rename_over(path_.filename(), folder(), name_);
        file_.reset();
        if (precious_)
            folder().flush();
    });
}

void StagedFile::remove() {
    throwing_error([&] {
        folder().remove_file(path_.filename());
        file_.reset();
    });
}

// The work folder holds "new", "scratch" and, between the two renames of a commit, "old". Every step is taken
// beneath the destination's folder as it was opened first, so that no folder swapped in meanwhile, that one
// or the work folder, leads a rename or a removal elsewhere.
StagedFolder::StagedFolder(const fs::path& destination)
    : parent_{open_folder_creating(folder_of(named_entry(destination)))},
      name_{named_entry(destination).filename()},
      claim_{parent_, name_},
      work_name_{fs::path{claim_.path().filename()} += ".d"} {
    throwing_error([&] {
        if (parent_.entry_kind(work_name_) == EntryKind::Folder)
            restore_old_folder(parent_.folder(work_name_));
        parent_.remove_tree(work_name_);
        work_ = parent_.folder_creating(work_name_);
        work_->folder_creating("new");
    });
}

StagedFolder::~StagedFolder() {
    if (const auto failure = attempt([&] { restore_old_folder(*work_); })) {
        log_dropped_failure("the old folder is kept beside its place, where the next attempt restores it",
                            *failure);
        return;
    }
    // Not held while it goes, which some file systems would only mark for removal.
    work_.reset();
    ignore_failure("clean-up must not hide the outcome of the work itself",
                   [&] { parent_.remove_tree(work_name_); });
}

fs::path StagedFolder::path() const {
    return work_path() / "new";
}

fs::path StagedFolder::scratch_file() const {
    return work_path() / "scratch";
}

void StagedFolder::remove_scratch_file() const {
    throwing_error([&] { work_->remove_file("scratch"); });
}

fs::path StagedFolder::work_path() const {
    // Where the work folder is now, so that it is filled even if its folder was swapped since it was made.
    return throwing_error([&] { return work_->real_path(); });
}

void StagedFolder::commit() {
    replace_with({});
}

void StagedFolder::commit_subfolder(const fs::path& relative) {
    replace_with(relative);
}

void StagedFolder::replace_with(const fs::path& relative) {
    throwing_error([&] {
        // The folder that holds the one committed, reached one name at a time from the work folder.
        auto holder = work_->duplicate();
        fs::path name = "new";
        const auto require_folder = [&] {
            if (holder.entry_kind(name) != EntryKind::Folder)
                fail("There is no folder \"{}\"", to_utf8(name));
        };
        for (const auto& part : relative) {
            require_folder();
            holder = holder.folder(name);
            name = part;
        }
        require_folder();
        if (holder.try_exchange(name, parent_, name_))
            return;
        if (parent_.entry_kind(name_) != EntryKind::Missing)
            parent_.rename_over(name_, *work_, "old");
        holder.rename_over(name, parent_, name_);
    });
}

void StagedFolder::restore_old_folder(const platform::OpenFolder& work) const {
    if (work.entry_kind("old") != EntryKind::Missing && parent_.entry_kind(name_) == EntryKind::Missing)
        work.rename_over("old", parent_, name_);
}

FileLock::FileLock(const fs::path& file)
    : folder_{open_folder_creating(folder_of(file))},
      name_{to_path(fmt::format("{}{}.lock", work_prefix, to_utf8(file.filename())))},
      file_{throwing_error([&] { return acquire_lock(folder_, name_); })} {}

FileLock::~FileLock() {
    discard(folder_, name_);
}

} // namespace zorv
