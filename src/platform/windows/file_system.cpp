#include "platform/file_system.h"

#include "platform/windows/win32.h"

namespace zorv::platform {
namespace {

bool is_missing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool is_link(const fs::path& path) {
    const auto entry = open_for_query(path, FILE_FLAG_OPEN_REPARSE_POINT);
    if (!entry)
        throw_last_error(path);
    return facts_of(entry, path).is_link;
}

} // namespace

EntryKind entry_kind(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(long_path(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (!is_missing(GetLastError()))
            throw_last_error(path);
        return EntryKind::Missing;
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT && is_link(path))
        return EntryKind::Link;
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? EntryKind::Folder : EntryKind::File;
}

fs::path real_path(const fs::path& path) {
    const auto entry = open_for_query(path);
    if (!entry)
        throw_last_error(path);
    return final_path_of(entry, path);
}

std::optional<fs::path> short_path(const fs::path& path) {
    const auto wide = full_path(path);
    auto name = fetch_text(
        [&](wchar_t* buffer, DWORD capacity) { return GetShortPathNameW(wide.c_str(), buffer, capacity); });
    if (name.empty())
        return std::nullopt;
    return fs::path{std::move(name)};
}

std::chrono::system_clock::time_point creation_time(const fs::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA facts{};
    if (!GetFileAttributesExW(long_path(path).c_str(), GetFileExInfoStandard, &facts))
        throw_last_error(path);
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    constexpr std::chrono::sys_days first_tick = std::chrono::year{1601} / 1 / 1;
    const auto& time = facts.ftCreationTime.dwHighDateTime ? facts.ftCreationTime : facts.ftLastWriteTime;
    return first_tick + Ticks{std::int64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime};
}

void flush_folder(const fs::path&) {
    // NTFS journals its renames.
}

void create_hard_link(const fs::path& target, const fs::path& link) {
    if (!CreateHardLinkW(long_path(link).c_str(), long_path(target).c_str(), nullptr))
        throw_last_error(target);
}

void create_symbolic_link(const fs::path& target, const fs::path& link) {
    std::error_code ignored;
    const DWORD kind =
        fs::is_directory(link.parent_path() / target, ignored) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    if (!CreateSymbolicLinkW(long_path(link).c_str(),
                             fs::path{target}.make_preferred().c_str(),
                             kind | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        throw_last_error(link);
    // Wine reports success without making the link; taken as a refusal, it falls back like one.
    if (GetFileAttributesW(long_path(link).c_str()) == INVALID_FILE_ATTRIBUTES) {
        SetLastError(ERROR_PRIVILEGE_NOT_HELD);
        throw_last_error(link);
    }
}

bool is_link_refusal(const std::error_code& error) {
    return error.value() == ERROR_PRIVILEGE_NOT_HELD || error.value() == ERROR_ACCESS_DENIED;
}

} // namespace zorv::platform
