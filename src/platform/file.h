#pragma once

#include "platform/handle.h"
#include "platform/utf8.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zorv::platform {

enum class OpenMode {
    Read,
    CreateNew, ///< Fails when something has the name already.
    Truncate,  ///< Creates or empties.
    Append,    ///< Creates, or keeps what is there.
    Update,    ///< Reads and writes; creates nothing.
};

/// Who may use a newly created file. Windows leaves this to the folder, private in a user's profile.
enum class Permissions { Normal, OwnerOnly, Executable };

/// An open, unbuffered file. Others may read, write, rename and remove it meanwhile.
class File {
public:
    File(const fs::path& path, OpenMode mode, Permissions permissions = Permissions::Normal);

    /// Nothing when the name is taken (`CreateNew`) or leads nowhere (the other modes).
    static std::optional<File> try_open(const fs::path& path, OpenMode mode,
                                        Permissions permissions = Permissions::Normal);

    /// The number of bytes read; 0 at the end.
    std::size_t read(std::span<char> buffer);
    void write(std::string_view bytes);
    /// Writes what `source` holds from its position on.
    void copy_from(File& source);
    void seek(std::uint64_t offset);
    /// Returns once the contents would survive a power cut.
    void flush();

    std::uint64_t size() const;
    Permissions permissions() const;
    /// Whether `path` still names this very file.
    bool is_at(const fs::path& path) const;

    /// Excludes every other opening of the file, in this process or another, from locking it until
    /// this one is closed. Hinders neither reading nor writing.
    void lock();
    bool try_lock();

    const Handle& handle() const { return handle_; }

private:
    /// Opens files beneath itself.
    friend class OpenFolder;

    File(Handle handle, fs::path path) : handle_{std::move(handle)}, path_{std::move(path)} {}

    /// An empty handle on failure, with the system's error still set.
    static Handle open_handle(const fs::path& path, OpenMode mode, Permissions permissions);
    /// As `open_handle`, for `name` in the open `folder`, never through a link.
    static Handle open_handle_in(const Handle& folder, const fs::path& name, OpenMode mode,
                                 Permissions permissions);
    /// False leaves the rest, from wherever both files now stand, to be read and written.
    bool copy_in_kernel(File& source);

    Handle handle_;
    fs::path path_;
};

} // namespace zorv::platform
