/*
 * Makes a junction by creating an empty folder and attaching mount point data that names the
 * target. If the data cannot be attached, the folder is removed again; the result is then false
 * where the system does not support such data, and an exception for other errors.
 */
#include "support/platform/links.h"

#include <windows.h>
#include <winioctl.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace zorv::test {
namespace {

/// The mount point's form of the reparse data, which MinGW's headers lack.
struct MountPoint {
    DWORD tag;
    // Counts the bytes after `reserved`: the four name fields, then both names with their NULs.
    WORD data_length;
    WORD reserved;
    // Offsets and lengths are in bytes, and the offsets count from the end of this header, where
    // the names begin.
    WORD substitute_offset;
    WORD substitute_length;
    WORD print_offset;
    WORD print_length;
};

[[noreturn]] void throw_last_error(const std::filesystem::path& path) {
    throw std::system_error{
        static_cast<int>(GetLastError()), std::system_category(), platform::to_utf8(path)};
}

} // namespace

bool try_link_folder(const std::filesystem::path& target, const std::filesystem::path& link) {
    // A junction stores an absolute path, so a relative target is resolved from the link's folder:
    // link C:\a\l with target ..\b gives C:\b. A target that is already absolute replaces the
    // folder in the join.
    const auto absolute =
        std::filesystem::absolute(link.parent_path() / target).lexically_normal().make_preferred();
    const std::wstring print_name = absolute.wstring();
    // The system follows this name, which needs the prefix of the NT namespace; the print name is
    // for display.
    const std::wstring substitute_name = L"\\??\\" + print_name;
    if (!CreateDirectoryW(link.c_str(), nullptr))
        throw_last_error(link);
    // Backup semantics are what lets CreateFileW open a folder, and the reparse flag opens the
    // link itself, not what it leads to.
    const HANDLE folder = CreateFileW(link.c_str(),
                                      GENERIC_WRITE,
                                      0,
                                      nullptr,
                                      OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                      nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        RemoveDirectoryW(link.c_str());
        throw_last_error(link);
    }

    // Both names end in a NUL that their lengths leave out.
    const auto substitute_bytes = substitute_name.size() * sizeof(wchar_t);
    const auto print_bytes = print_name.size() * sizeof(wchar_t);
    // For C:\b the names take 16 and 8 bytes, so the buffer has 16 + 16 + 8 + 4 = 44, data_length
    // is 44 - 8 = 36 and the print name starts at 18. The vector's zero fill supplies both NULs.
    std::vector<std::byte> buffer(sizeof(MountPoint) + substitute_bytes + print_bytes + 2 * sizeof(wchar_t));
    MountPoint header{
        .tag = IO_REPARSE_TAG_MOUNT_POINT,
        .data_length = static_cast<WORD>(buffer.size() - offsetof(MountPoint, substitute_offset)),
        .reserved = 0,
        .substitute_offset = 0,
        .substitute_length = static_cast<WORD>(substitute_bytes),
        .print_offset = static_cast<WORD>(substitute_bytes + sizeof(wchar_t)),
        .print_length = static_cast<WORD>(print_bytes),
    };
    std::memcpy(buffer.data(), &header, sizeof header);
    std::memcpy(buffer.data() + sizeof header, substitute_name.data(), substitute_bytes);
    std::memcpy(buffer.data() + sizeof header + header.print_offset, print_name.data(), print_bytes);
    DWORD returned = 0;
    const bool made = DeviceIoControl(folder,
                                      FSCTL_SET_REPARSE_POINT,
                                      buffer.data(),
                                      static_cast<DWORD>(buffer.size()),
                                      nullptr,
                                      0,
                                      &returned,
                                      nullptr);
    // Saved at once, as the clean-up calls below may change the last error, and put back before
    // throw_last_error reads it.
    const DWORD error = GetLastError();
    CloseHandle(folder);
    if (made)
        return true;
    RemoveDirectoryW(link.c_str());
    if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION)
        return false;
    SetLastError(error);
    throw_last_error(link);
}

} // namespace zorv::test
