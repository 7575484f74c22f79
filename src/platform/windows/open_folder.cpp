#include "platform/open_folder.h"

#include "platform/windows/win32.h"

#include <winternl.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zorv::platform {
namespace {

constexpr NTSTATUS name_not_found = static_cast<NTSTATUS>(0xC0000034);
constexpr NTSTATUS path_not_found = static_cast<NTSTATUS>(0xC000003A);
constexpr NTSTATUS not_a_directory = static_cast<NTSTATUS>(0xC0000103);

template <typename Function>
Function native_call(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
}

/// So that `retry_while_busy` and `throw_last_error` see what the native call said.
void set_last_error(NTSTATUS status) {
    using ToError = ULONG(NTAPI*)(NTSTATUS);
    static const auto to_error = native_call<ToError>("RtlNtStatusToDosError");
    SetLastError(to_error(status));
}

/// A name of one entry, never a path: the steps below a folder take one name at a time.
void refuse_other_than_a_name(const fs::path& folder, const fs::path& name) {
    const auto& text = name.native();
    if (text.empty() || text == L"." || text == L".." || text.find_first_of(L"\\/:") != std::wstring::npos ||
        text.find(L'\0') != std::wstring::npos)
        throw_error(std::errc::invalid_argument, to_utf8(folder / name));
}

[[noreturn]] void throw_not_a_folder(const fs::path& path) {
    throw_error(std::errc::not_a_directory,
                to_utf8(path) + " is not a folder, and a link in a folder's place is not followed");
}

[[noreturn]] void throw_replaced(const fs::path& path) {
    throw_error(std::errc::file_exists,
                to_utf8(path) + " was replaced while it was being removed, and is left as it is");
}

/// Win32 opens nothing relative to a folder's handle; the native call does. The entry itself is opened,
/// never what a reparse point leads to. An empty handle on failure, with `status` and the last error set.
Handle open_in_folder(const Handle& folder, const std::wstring& name, ACCESS_MASK access, ULONG options,
                      NTSTATUS& status) {
    using OpenFile =
        NTSTATUS(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, ULONG, ULONG);
    static const auto open_file = native_call<OpenFile>("NtOpenFile");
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
                       synchronous | open_reparse_point | options);
    if (status >= 0)
        return own(opened);
    set_last_error(status);
    return {};
}

/// As `open_in_folder`, repeated while the entry is held for a moment.
Handle open_entry(const Handle& folder, const std::wstring& name, ACCESS_MASK access, ULONG options,
                  NTSTATUS& status) {
    Handle entry;
    retry_while_busy([&] {
        entry = open_in_folder(folder, name, access, options, status);
        return static_cast<bool>(entry);
    });
    return entry;
}

bool is_missing(NTSTATUS status) {
    return status == name_not_found || status == path_not_found;
}

struct Facts {
    DWORD attributes = 0;
    /// Cloud placeholders and deduplicated files are reparse points too, but stand for no other name.
    bool is_link = false;

    bool is_folder() const { return attributes & FILE_ATTRIBUTE_DIRECTORY && !is_link; }
};

Facts facts_of(const Handle& entry, const fs::path& subject) {
    FILE_ATTRIBUTE_TAG_INFO facts{};
    if (!GetFileInformationByHandleEx(raw(entry), FileAttributeTagInfo, &facts, sizeof facts))
        throw_last_error(subject);
    return {facts.FileAttributes,
            facts.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT &&
                IsReparseTagNameSurrogate(facts.ReparseTag)};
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

void delete_entry(const Handle& entry, const fs::path& subject) {
    if (!retry_while_busy([&] { return delete_on_close(entry); }))
        throw_last_error(subject);
}

/// Gives the open entry the name `name` in `folder`, replacing a file or link there. The native call, since
/// the name is taken relative to the folder's handle and not to the current folder.
bool rename_into(const Handle& entry, const Handle& folder, const std::wstring& name) {
    using SetInformation = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, ULONG);
    static const auto set_information = native_call<SetInformation>("NtSetInformationFile");
    constexpr ULONG rename_information = 10;
    constexpr ULONG rename_information_ex = 65;
    constexpr DWORD replace_if_exists = 0x1;
    constexpr DWORD posix_semantics = 0x2;
    // Both forms share the layout of `FILE_RENAME_INFO`: a flag word, the folder, the name.
    const auto name_bytes = name.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(offsetof(FILE_RENAME_INFO, FileName) + name_bytes + sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->RootDirectory = raw(folder);
    rename->FileNameLength = static_cast<DWORD>(name_bytes);
    std::memcpy(rename->FileName, name.data(), name_bytes);
    const auto size = static_cast<ULONG>(buffer.size());
    IO_STATUS_BLOCK io{};

    // The POSIX form replaces a file that readers hold open; systems before Windows 10 know only the plain
    // one.
    const DWORD flags = replace_if_exists | posix_semantics;
    std::memcpy(static_cast<void*>(rename), &flags, sizeof flags);
    if (set_information(raw(entry), &io, rename, size, rename_information_ex) >= 0)
        return true;
    const DWORD replace = TRUE;
    std::memcpy(static_cast<void*>(rename), &replace, sizeof replace);
    const auto status = set_information(raw(entry), &io, rename, size, rename_information);
    if (status >= 0)
        return true;
    set_last_error(status);
    return false;
}

} // namespace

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

EntryKind OpenFolder::entry_kind(const fs::path& name) const {
    refuse_other_than_a_name(path_, name);
    NTSTATUS status = 0;
    const auto entry = open_entry(handle_, name.native(), FILE_READ_ATTRIBUTES, 0, status);
    if (!entry) {
        if (is_missing(status))
            return EntryKind::Missing;
        throw_last_error(path_ / name);
    }
    const auto facts = facts_of(entry, path_ / name);
    if (facts.is_link)
        return EntryKind::Link;
    return facts.is_folder() ? EntryKind::Folder : EntryKind::File;
}

std::vector<fs::path> OpenFolder::names() const {
    std::vector<fs::path> names;
    // The records hold 64-bit numbers, so the buffer is aligned for them.
    std::vector<std::uint64_t> buffer(8 * 1024);
    const auto capacity = static_cast<DWORD>(buffer.size() * sizeof buffer[0]);
    // The first call starts from the beginning whatever was listed through this handle before.
    for (auto from = FileIdBothDirectoryRestartInfo;; from = FileIdBothDirectoryInfo) {
        if (!GetFileInformationByHandleEx(raw(handle_), from, buffer.data(), capacity)) {
            if (GetLastError() == ERROR_NO_MORE_FILES)
                return names;
            throw_last_error(path_);
        }
        const auto* record = reinterpret_cast<const std::byte*>(buffer.data());
        for (;;) {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(record);
            const std::wstring_view name{entry->FileName, entry->FileNameLength / sizeof(wchar_t)};
            if (name != L"." && name != L"..")
                names.emplace_back(name);
            if (entry->NextEntryOffset == 0)
                break;
            record += entry->NextEntryOffset;
        }
    }
}

OpenFolder OpenFolder::folder(const fs::path& name) const {
    return child(name, false);
}

OpenFolder OpenFolder::child(const fs::path& name, bool removable) const {
    refuse_other_than_a_name(path_, name);
    const auto path = path_ / name;
    FolderStepWatch::before(FolderStep::Open, path);
    constexpr ULONG directory_only = 0x1;
    const ACCESS_MASK access = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | (removable ? DELETE : 0);
    NTSTATUS status = 0;
    auto handle = open_entry(handle_, name.native(), access, directory_only, status);
    if (!handle) {
        if (status == not_a_directory)
            throw_not_a_folder(path);
        throw_last_error(path);
    }
    // A junction is a folder too, opened as itself.
    if (!facts_of(handle, path).is_folder())
        throw_not_a_folder(path);
    return OpenFolder{path, std::move(handle)};
}

void OpenFolder::remove_file(const fs::path& name) const {
    refuse_other_than_a_name(path_, name);
    const auto subject = path_ / name;
    FolderStepWatch::before(FolderStep::Remove, subject);
    NTSTATUS status = 0;
    const auto entry = open_entry(handle_, name.native(), DELETE | FILE_READ_ATTRIBUTES, 0, status);
    if (!entry) {
        if (is_missing(status))
            return;
        throw_last_error(subject);
    }
    // Opened as the reparse point itself, a link is what goes; a real folder stays.
    if (!facts_of(entry, subject).is_folder())
        delete_entry(entry, subject);
}

void OpenFolder::remove_tree(const fs::path& name) const {
    const auto kind = entry_kind(name);
    if (kind == EntryKind::Missing)
        return;
    if (kind != EntryKind::Folder)
        return remove_entry(name, kind);
    const auto inner = child(name, true);
    for (const auto& entry : inner.names())
        inner.remove_tree(entry);
    // Through the handle that was emptied, so that it is that folder which goes, wherever it now is.
    FolderStepWatch::before(FolderStep::Remove, inner.path_);
    delete_entry(inner.handle_, inner.path_);
}

void OpenFolder::remove_entry(const fs::path& name, EntryKind) const {
    const auto subject = path_ / name;
    FolderStepWatch::before(FolderStep::Remove, subject);
    NTSTATUS status = 0;
    const auto entry = open_entry(handle_, name.native(), DELETE | FILE_READ_ATTRIBUTES, 0, status);
    if (!entry) {
        if (is_missing(status))
            return;
        throw_last_error(subject);
    }
    if (facts_of(entry, subject).is_folder())
        throw_replaced(subject);
    delete_entry(entry, subject);
}

void OpenFolder::rename_over(const fs::path& from, const OpenFolder& destination, const fs::path& to) const {
    refuse_other_than_a_name(path_, from);
    refuse_other_than_a_name(destination.path_, to);
    FolderStepWatch::before(FolderStep::Rename, path_ / from);
    NTSTATUS status = 0;
    const auto entry = open_entry(handle_, from.native(), DELETE | FILE_READ_ATTRIBUTES, 0, status);
    if (!entry)
        throw_last_error(path_ / from);
    if (!retry_while_busy([&] { return rename_into(entry, destination.handle_, to.native()); }))
        throw_last_error(destination.path_ / to);
}

} // namespace zorv::platform
