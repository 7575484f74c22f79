/*
 * Opens files and copies between open ones. Both ways of opening share open_handle and read the
 * system's error when its handle is empty; one throws every failure, the other returns nothing for
 * the expected ones.
 */
#include "platform/file.h"

#include "platform/failure.h"

#include <vector>

namespace zorv::platform {

File::File(const fs::path& path, OpenMode mode, Permissions permissions)
    : handle_{open_handle(path, mode, permissions)}, path_{path} {
    if (!handle_)
        throw_last_error(path);
}

std::optional<File> File::try_open(const fs::path& path, OpenMode mode, Permissions permissions) {
    if (auto handle = open_handle(path, mode, permissions))
        return File{std::move(handle), path};
    const auto error = last_error();
    // Each mode forgives only its own expected failure; a refused permission, say, still throws.
    if (mode == OpenMode::CreateNew
            ? error == std::errc::file_exists
            : error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
        return std::nullopt;
    throw std::system_error{error, to_utf8(path)};
}

void File::copy_from(File& source) {
    // The kernel may have copied a part before giving up. Neither file is rewound, so the loop
    // carries on from there until a read returns 0.
    if (copy_in_kernel(source))
        return;
    std::vector<char> buffer(256 * 1024);
    while (const auto count = source.read(buffer))
        write({buffer.data(), count});
}

} // namespace zorv::platform
