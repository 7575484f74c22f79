#include "platform/file_system.h"

#include "platform/windows/win32.h"

#include <winternl.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace zorv::platform {
namespace {

bool is_missing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

/// Cloud placeholders and deduplicated files are reparse points too, but stand for no other name.
bool is_link(const fs::path& path) {
    const auto entry = open_for_query(path, FILE_FLAG_OPEN_REPARSE_POINT);
    FILE_ATTRIBUTE_TAG_INFO facts{};
    if (!entry || !GetFileInformationByHandleEx(raw(entry), FileAttributeTagInfo, &facts, sizeof facts))
        throw_last_error(path);
    return IsReparseTagNameSurrogate(facts.ReparseTag);
}

std::vector<fs::path> entries_of(const fs::path& folder) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(long_path(folder / "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        throw_last_error(folder);
    const std::unique_ptr<void, decltype(&FindClose)> owner{search, FindClose};
    std::vector<fs::path> entries;
    do {
        if (const std::wstring_view name = found.cFileName; name != L"." && name != L"..")
            entries.push_back(folder / name);
    } while (FindNextFileW(search, &found));
    return entries;
}

void remove_entry(const fs::path& path) {
    const auto name = long_path(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    const auto remove = attributes & FILE_ATTRIBUTE_DIRECTORY ? RemoveDirectoryW : DeleteFileW;
    if (!retry_while_busy([&] { return remove(name.c_str()); }) && !is_missing(GetLastError()))
        throw_last_error(path);
}

/// Unlike `MoveFileExW`, replaces a file that readers hold open, which they go on reading. Systems before
/// Windows 10 and some volumes cannot; the caller then renames the usual way.
bool rename_replacing_open_file(const std::wstring& from, const std::wstring& to) {
    const auto file = own(CreateFileW(from.c_str(),
                                      DELETE | SYNCHRONIZE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr,
                                      OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr));
    if (!file)
        return false;
    // Older headers lack these names.
    constexpr auto rename_info_ex = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
    constexpr DWORD replace_if_exists = 0x1;
    constexpr DWORD posix_semantics = 0x2;
    const auto name_bytes = to.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(offsetof(FILE_RENAME_INFO, FileName) + name_bytes + sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    const DWORD flags = replace_if_exists | posix_semantics;
    std::memcpy(static_cast<void*>(rename), &flags, sizeof flags);
    rename->FileNameLength = static_cast<DWORD>(name_bytes);
    std::memcpy(rename->FileName, to.data(), name_bytes);
    return SetFileInformationByHandle(raw(file), rename_info_ex, rename, static_cast<DWORD>(buffer.size()));
}

fs::path final_path_of(const Handle& entry, const fs::path& path) {
    const auto real = fetch_text([&](wchar_t* buffer, DWORD capacity) {
        return GetFinalPathNameByHandleW(raw(entry), buffer, capacity, FILE_NAME_NORMALIZED);
    });
    if (real.empty())
        throw_last_error(path);
    // The answer is in the long form, which `fs::path` does not take apart properly.
    constexpr std::wstring_view network = LR"(\\?\UNC\)";
    constexpr std::wstring_view local = LR"(\\?\)";
    return real.starts_with(network) ? LR"(\\)" + real.substr(network.size()) : real.substr(local.size());
}

/// Win32 opens nothing relative to a folder's handle; the native call does.
Handle open_in_folder(const Handle& folder, const std::wstring& name, ACCESS_MASK access, NTSTATUS& status) {
    using OpenFile =
        NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, ULONG, ULONG);
    static const auto open_file = reinterpret_cast<OpenFile>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtOpenFile")));
    constexpr ULONG case_insensitive = 0x40;
    constexpr ULONG synchronous = 0x20;
    constexpr ULONG open_reparse_point = 0x00200000;
    UNICODE_STRING object_name{};
    object_name.Buffer = const_cast<wchar_t*>(name.c_str());
    object_name.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    object_name.MaximumLength = object_name.Length;
    OBJECT_ATTRIBUTES attributes{};
    attributes.Length = sizeof attributes;
    attributes.RootDirectory = raw(folder);
    attributes.ObjectName = &object_name;
    attributes.Attributes = case_insensitive;
    IO_STATUS_BLOCK io{};
    HANDLE opened = nullptr;
    status = open_file(&opened,
                       access | SYNCHRONIZE,
                       &attributes,
                       &io,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       synchronous | open_reparse_point);
    return status >= 0 ? own(opened) : Handle{};
}

/// Marks an open entry to be deleted once closed, even if it is read-only or held open by others.
bool delete_on_close(const Handle& entry) {
    // Older headers lack these names.
    constexpr auto disposition_info_ex = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
    constexpr DWORD delete_flag = 0x1;
    constexpr DWORD posix_semantics = 0x2;
    constexpr DWORD ignore_read_only = 0x10;
    DWORD flags = delete_flag | posix_semantics | ignore_read_only;
    if (SetFileInformationByHandle(raw(entry), disposition_info_ex, &flags, sizeof flags))
        return true;
    // Systems before Windows 10 and some volumes know only the plain form.
    FILE_DISPOSITION_INFO disposition{TRUE};
    return SetFileInformationByHandle(raw(entry), FileDispositionInfo, &disposition, sizeof disposition);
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

std::chrono::system_clock::time_point creation_time(const fs::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA facts{};
    if (!GetFileAttributesExW(long_path(path).c_str(), GetFileExInfoStandard, &facts))
        throw_last_error(path);
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    constexpr std::chrono::sys_days first_tick = std::chrono::year{1601} / 1 / 1;
    const auto& time = facts.ftCreationTime.dwHighDateTime ? facts.ftCreationTime : facts.ftLastWriteTime;
    return first_tick + Ticks{std::int64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime};
}

void rename_over(const fs::path& from, const fs::path& to) {
    const auto old_name = long_path(from);
    const auto new_name = long_path(to);
    if (!retry_while_busy([&] {
            return rename_replacing_open_file(old_name, new_name) ||
                   MoveFileExW(old_name.c_str(), new_name.c_str(), MOVEFILE_REPLACE_EXISTING);
        }))
        throw_last_error(to);
}

bool try_exchange(const fs::path&, const fs::path&) {
    return false;
}

void flush_folder(const fs::path&) {
    // NTFS journals its renames.
}

void remove_tree(const fs::path& path) {
    const auto kind = entry_kind(path);
    if (kind == EntryKind::Folder)
        for (const auto& entry : entries_of(path))
            remove_tree(entry);
    if (kind != EntryKind::Missing)
        remove_entry(path);
}

OpenFolder::OpenFolder(const fs::path& path)
    : path_{path},
      handle_{
          own(CreateFileW(long_path(path).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS, nullptr))} {
    FILE_BASIC_INFO facts{};
    if (!handle_ || !GetFileInformationByHandleEx(raw(handle_), FileBasicInfo, &facts, sizeof facts))
        throw_last_error(path);
    if (!(facts.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        throw_error(std::errc::not_a_directory, to_utf8(path));
}

fs::path OpenFolder::real_path() const {
    return final_path_of(handle_, path_);
}

void OpenFolder::remove_file(const fs::path& name) const {
    const auto subject = path_ / name;
    if (name.has_parent_path() || name.empty() || name.native().find_first_of(L"\\/:") != std::wstring::npos)
        throw_error(std::errc::invalid_argument, to_utf8(subject));
    NTSTATUS status = 0;
    const auto entry = open_in_folder(handle_, name.native(), DELETE | FILE_READ_ATTRIBUTES, status);
    constexpr NTSTATUS not_found = static_cast<NTSTATUS>(0xC0000034);
    constexpr NTSTATUS path_not_found = static_cast<NTSTATUS>(0xC000003A);
    if (!entry) {
        if (status == not_found || status == path_not_found)
            return;
        using ToError = ULONG(NTAPI*)(NTSTATUS);
        static const auto to_error = reinterpret_cast<ToError>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlNtStatusToDosError")));
        SetLastError(to_error(status));
        throw_last_error(subject);
    }
    FILE_ATTRIBUTE_TAG_INFO facts{};
    if (!GetFileInformationByHandleEx(raw(entry), FileAttributeTagInfo, &facts, sizeof facts))
        throw_last_error(subject);
    // Opened as the reparse point itself, a link is what goes; a real folder stays.
    const bool is_link =
        facts.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT && IsReparseTagNameSurrogate(facts.ReparseTag);
    if (facts.FileAttributes & FILE_ATTRIBUTE_DIRECTORY && !is_link)
        return;
    if (!retry_while_busy([&] { return delete_on_close(entry); }))
        throw_last_error(subject);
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
