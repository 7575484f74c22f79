#include "platform/file.h"

#include "platform/windows/win32.h"

namespace zorv::platform {
namespace {

struct Opening {
    DWORD access;
    DWORD disposition;
};

Opening opening_for(OpenMode mode) {
    constexpr DWORD read_write = GENERIC_READ | GENERIC_WRITE;
    switch (mode) {
    case OpenMode::Read: break;
    case OpenMode::CreateNew: return {read_write, CREATE_NEW};
    case OpenMode::Truncate: return {read_write, CREATE_ALWAYS};
    case OpenMode::Append: return {GENERIC_READ | (FILE_GENERIC_WRITE & ~FILE_WRITE_DATA), OPEN_ALWAYS};
    case OpenMode::Update: return {read_write, OPEN_EXISTING};
    }
    return {GENERIC_READ, OPEN_EXISTING};
}

/// Windows' locks bar reading and writing their range, so ours is one byte far beyond any file's end.
bool lock_byte(const Handle& file, DWORD flags) {
    OVERLAPPED range{};
    range.OffsetHigh = 0x4000'0000;
    return LockFileEx(raw(file), LOCKFILE_EXCLUSIVE_LOCK | flags, 0, 1, 0, &range);
}

} // namespace

Handle File::open_handle(const fs::path& path, OpenMode mode, Permissions) {
    const auto name = long_path(path);
    const auto opening = opening_for(mode);
    Handle file;
    retry_while_busy([&] {
        file = own(CreateFileW(name.c_str(),
                               opening.access,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr,
                               opening.disposition,
                               FILE_ATTRIBUTE_NORMAL,
                               nullptr));
        return static_cast<bool>(file);
    });
    return file;
}

std::size_t File::read(std::span<char> buffer) {
    DWORD count = 0;
    if (!ReadFile(raw(handle_), buffer.data(), transfer_size(buffer.size()), &count, nullptr))
        throw_last_error(path_);
    return count;
}

void File::write(std::string_view bytes) {
    for (DWORD count = 0; !bytes.empty(); bytes.remove_prefix(count))
        if (!WriteFile(raw(handle_), bytes.data(), transfer_size(bytes.size()), &count, nullptr))
            throw_last_error(path_);
}

bool File::copy_in_kernel(File&) {
    return false;
}

void File::seek(std::uint64_t offset) {
    if (!SetFilePointerEx(raw(handle_), {.QuadPart = static_cast<LONGLONG>(offset)}, nullptr, FILE_BEGIN))
        throw_last_error(path_);
}

void File::flush() {
    if (!FlushFileBuffers(raw(handle_)))
        throw_last_error(path_);
}

std::uint64_t File::size() const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(raw(handle_), &size))
        throw_last_error(path_);
    return static_cast<std::uint64_t>(size.QuadPart);
}

Permissions File::permissions() const {
    return Permissions::Normal;
}

bool File::is_at(const fs::path& path) const {
    const auto named = open_for_query(path);
    return named && identity_of(named, path) == identity_of(handle_, path_);
}

void File::lock() {
    if (!lock_byte(handle_, 0))
        throw_last_error(path_);
}

bool File::try_lock() {
    if (lock_byte(handle_, LOCKFILE_FAIL_IMMEDIATELY))
        return true;
    if (GetLastError() != ERROR_LOCK_VIOLATION)
        throw_last_error(path_);
    return false;
}

} // namespace zorv::platform
