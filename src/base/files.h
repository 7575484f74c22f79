#pragma once

#include "base/safe_paths.h"
#include "platform/file.h"
#include "platform/open_folder.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// Whatever is written here appears whole or not at all, and missing parent folders are created.
namespace zorv {

/// Receives a stream of bytes piece by piece.
using ByteSink = std::function<void(std::string_view)>;

std::string read_file(const fs::path& path);
/// Nothing when there is no such file. A file that cannot be read is still an error.
std::optional<std::string> read_file_if_present(const fs::path& path);
/// As the above, for a file that may be no larger than `most` bytes: one that is larger is refused, naming
/// it, and no more of it is read.
std::string read_file(const fs::path& path, std::uint64_t most);
std::optional<std::string> read_file_if_present(const fs::path& path, std::uint64_t most);
/// As above, for `name` in a folder held open. A link in the file's place is followed, as a precious write
/// follows it.
std::optional<std::string> read_file_if_present(const platform::OpenFolder& folder, const fs::path& name);
void read_file_in_pieces(const fs::path& path, const ByteSink& sink);

struct WriteOptions {
    /// The file cannot be fetched again: it is flushed before it replaces the old one, and if the
    /// player has put a link in its place, that link is followed and not replaced.
    bool precious = false;
    platform::Permissions permissions = platform::Permissions::Normal;
};

inline constexpr WriteOptions player_data{.precious = true};
inline constexpr WriteOptions private_data{.precious = true, .permissions = platform::Permissions::OwnerOnly};
inline constexpr WriteOptions executable_file{.permissions = platform::Permissions::Executable};

void write_file(const fs::path& path, std::string_view contents, WriteOptions options = {});

/// Makes `to` a copy of `from`, replacing any file there. (`fs::copy_file` is not whole-or-nothing.)
void copy_whole_file(const fs::path& from, const fs::path& to, WriteOptions options = {});
/// As above, into `name` in a folder held open.
void copy_whole_file(const fs::path& from, const platform::OpenFolder& folder, const fs::path& name,
                     WriteOptions options = {});

enum class LinkMethod { Hard, Soft, Copy };

/// Makes `link` show the file `target`, replacing any file there. A link that the user has no right to
/// make, or that would cross drives, becomes a copy. A soft link stores `target` as it is given.
void link_file(const fs::path& target, const fs::path& link, LinkMethod method);
/// As above, at `name` in a folder held open: where many files are placed in one folder, it is opened once.
void link_file(const fs::path& target, const platform::OpenFolder& folder, const fs::path& name,
               LinkMethod method);

/// As above, for `held`, the file at `target` opened as it was checked: what is placed is that very file.
/// False, with nothing placed, where something else has taken the place of `target` since.
bool link_checked_file(const fs::path& target, platform::File& held, const platform::OpenFolder& folder,
                       const fs::path& name, LinkMethod method);

/// The folder, held open, its missing parents created first.
platform::OpenFolder open_folder_creating(const fs::path& folder);

/// The folder at `path`, reached from `top` one name at a time and never through a link, so that no folder
/// swapped in meanwhile leads it elsewhere; the links that `path` takes count as where they lead now.
/// Nothing where that is neither `top` nor inside it, or where there is nothing at `path`.
std::optional<platform::OpenFolder> open_folder_inside(const platform::OpenFolder& top, const fs::path& path);

/// As `open_folder_inside`, making the folders of `path` that are missing, each beneath the one before it, so
/// that none is made through a link swapped in meanwhile either. Nothing where what is there of `path` is
/// neither `top` nor inside it, or where a link or a file takes the place of one of the folders to make.
std::optional<platform::OpenFolder> open_folder_creating_inside(const platform::OpenFolder& top,
                                                                const fs::path& path);

/// Removes what is at `path`, as `remove_path` does, beneath the folder that holds it, reached from `top` as
/// `open_folder_inside` reaches it. False, with nothing removed, where that folder is neither `top` nor
/// inside it now, whatever it was when `path` was checked.
bool remove_inside(const platform::OpenFolder& top, const fs::path& path);

/// Creates the folder and its missing parents.
void create_folders(const fs::path& folder);

/// Removes a file, a link or a folder with its contents, if there is one. Links are never followed,
/// which `fs::remove_all` does not promise on Windows.
void remove_path(const fs::path& path);

/// Whether something can be reached at `path`, following links. Unlike `fs::exists`, never throws.
bool path_exists(const fs::path& path);

/// The entries of a folder, or none where there is no folder or it cannot be listed. The latter is logged as
/// dropped, with `reason`.
fs::directory_iterator entries_or_none(const fs::path& folder, std::string_view reason);

/// Whether `path` is one of the work files of the classes below, which listings should pass over.
bool is_work_file(const fs::path& path);

/// A file written beside its place. Unless committed it is removed; what a killed process leaves is
/// removed by the next write of the same file. Any number of writers may race: the last one wins.
/// The folder is opened once, as the file is staged, and the file is written and renamed beneath it, so that
/// the folder swapped for a link meanwhile leads no write elsewhere.
class StagedFile {
public:
    explicit StagedFile(const fs::path& destination, WriteOptions options = {});
    /// Beside `name` in `folder`.
    StagedFile(const platform::OpenFolder& folder, const fs::path& name, WriteOptions options = {});
    /// Beside `name` in `folder`, which it uses as it is rather than opening it again, so `folder` must
    /// outlive it: for many files written into one folder.
    static StagedFile borrowing(const platform::OpenFolder& folder, const fs::path& name);
    StagedFile(StagedFile&& other) noexcept;
    ~StagedFile();

    void write(std::string_view bytes);
    void copy_from(platform::File& source);
    /// Where the bytes written so far can be read, to check them before the commit.
    const fs::path& path() const { return path_; }
    void commit();
    /// Removes what was written, as the destructor does, but says when that fails.
    void remove();

private:
    StagedFile() = default;
    void stage_in(platform::OpenFolder folder, const fs::path& name, WriteOptions options);
    void stage_beneath(const platform::OpenFolder& folder, const fs::path& name, WriteOptions options);
    const platform::OpenFolder& folder() const { return owned_folder_ ? *owned_folder_ : *borrowed_folder_; }

    std::optional<platform::OpenFolder> owned_folder_;
    const platform::OpenFolder* borrowed_folder_ = nullptr;
    /// The destination's name in the folder.
    fs::path name_;
    fs::path path_;
    bool precious_ = false;
    std::optional<platform::File> file_;
};

/// A folder filled beside its place, which replaces the old folder only when committed. Its steps are taken
/// beneath the destination's folder, opened once as it is staged.
class StagedFolder {
public:
    explicit StagedFolder(const fs::path& destination);
    ~StagedFolder();

    /// The folder to fill, empty at first.
    fs::path path() const;
    /// A free path for a file needed only meanwhile, such as the archive being unpacked.
    fs::path scratch_file() const;
    /// Removes that file, if there is one, before the work ends.
    void remove_scratch_file() const;
    /// The folder that holds the destination, as it was opened: what else changes there is done beneath it.
    const platform::OpenFolder& folder() const { return parent_; }
    void commit();
    /// Commits one folder below `path()` and drops the rest: an archive's top folder, say.
    void commit_subfolder(const fs::path& relative);

private:
    fs::path work_path() const;
    void replace_with(const fs::path& relative);
    /// Undoes a commit that failed, or was killed, between its two renames.
    void restore_old_folder(const platform::OpenFolder& work) const;

    platform::OpenFolder parent_;
    /// The destination's name in `parent_`.
    fs::path name_;
    /// Never committed: holding it reserves the work folder's name.
    StagedFile claim_;
    fs::path work_name_;
    std::optional<platform::OpenFolder> work_;
};

/// Held from the read to the rename of a read-change-write of `file`; excludes other threads and other
/// processes, and ends with a killed one. Not re-entrant. Never hold it over a download or a question.
class FileLock {
public:
    explicit FileLock(const fs::path& file);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    /// The folder of the file, as it was opened when the lock was taken.
    const platform::OpenFolder& folder() const { return folder_; }

private:
    /// The lock file is made and removed in the folder opened once, whatever takes that folder's place.
    platform::OpenFolder folder_;
    fs::path name_;
    platform::File file_;
};

} // namespace zorv
