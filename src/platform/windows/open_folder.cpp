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
        throw_not_a_name(folder, name);
}

/// Win32 opens and creates nothing relative to a folder's handle; the native call does. The entry itself is
/// opened, never what a reparse point leads to. An empty handle on failure, with `status` and the last error
/// set.
Handle create_in_folder(const Handle& folder, const std::wstring& name, ACCESS_MASK access, ULONG disposition,
                        ULONG options, NTSTATUS& status) {
    using CreateFile = NTSTATUS(NTAPI*)(PHANDLE,
                                        ACCESS_MASK,
                                        POBJECT_ATTRIBUTES,
                                        PIO_STATUS_BLOCK,
                                        PLARGE_INTEGER,
                                        ULONG,
                                        ULONG,
                                        ULONG,
                                        ULONG,
                                        PVOID,
                                        ULONG);
    static const auto create_file = native_call<CreateFile>("NtCreateFile");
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
    status = create_file(&opened,
                         access | SYNCHRONIZE,
                         &attributes,
                         &io,
                         nullptr,
                         FILE_ATTRIBUTE_NORMAL,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         disposition,
                         synchronous | open_reparse_point | options,
                         nullptr,
                         0);
    if (status >= 0)
        return own(opened);
    set_last_error(status);
    return {};
}

constexpr ULONG open_existing = 1;
constexpr ULONG create_new = 2;
constexpr ULONG not_a_folder = 0x40;

Handle open_in_folder(const Handle& folder, const std::wstring& name, ACCESS_MASK access, ULONG options,
                      NTSTATUS& status) {
    return create_in_folder(folder, name, access, open_existing, options, status);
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

/// Removes the entry `name` unless it is a real folder, which stays: false then. Opened as the reparse point
/// itself, a link is what goes, never what it leads to.
bool remove_unless_folder(const Handle& folder, const fs::path& name, const fs::path& subject) {
    FolderStepWatch::before(FolderStep::Remove, subject);
    NTSTATUS status = 0;
    const auto entry = open_entry(folder, name.native(), DELETE | FILE_READ_ATTRIBUTES, 0, status);
    if (!entry) {
        if (is_missing(status))
            return true;
        throw_last_error(subject);
    }
    if (facts_of(entry, subject).is_folder())
        return false;
    delete_entry(entry, subject);
    return true;
}

/// Gives the open entry the name `name` in `folder`, as the information `kind` says. The native call, since
/// the name is taken relative to the folder's handle and not to the current folder.
NTSTATUS name_in(const Handle& entry, const Handle& folder, const std::wstring& name, ULONG kind,
                 DWORD flags) {
    using SetInformation = NTSTATUS(NTAPI*)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, ULONG);
    static const auto set_information = native_call<SetInformation>("NtSetInformationFile");
    // Every form shares the layout of `FILE_RENAME_INFO`: a flag word, the folder, the name.
    const auto name_bytes = name.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(offsetof(FILE_RENAME_INFO, FileName) + name_bytes + sizeof(wchar_t));
    auto* information = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    std::memcpy(static_cast<void*>(information), &flags, sizeof flags);
    information->RootDirectory = raw(folder);
    information->FileNameLength = static_cast<DWORD>(name_bytes);
    std::memcpy(information->FileName, name.data(), name_bytes);
    IO_STATUS_BLOCK io{};
    const auto status =
        set_information(raw(entry), &io, information, static_cast<ULONG>(buffer.size()), kind);
    if (status < 0)
        set_last_error(status);
    return status;
}

/// Renames the open entry to `name` in `folder`, replacing a file or link there.
bool rename_into(const Handle& entry, const Handle& folder, const std::wstring& name) {
    constexpr ULONG rename_information = 10;
    constexpr ULONG rename_information_ex = 65;
    constexpr DWORD replace_if_exists = 0x1;
    constexpr DWORD posix_semantics = 0x2;
    // The POSIX form replaces a file that readers hold open; systems before Windows 10 know only the plain
    // one.
    return name_in(entry, folder, name, rename_information_ex, replace_if_exists | posix_semantics) >= 0 ||
           name_in(entry, folder, name, rename_information, TRUE) >= 0;
}

} // namespace

OpenFolder::OpenFolder(const fs::path& path) : path_{path} {
    FolderStepWatch::before(FolderStep::Open, path);
    handle_ = own(CreateFileW(long_path(path).c_str(),
                              FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr,
                              OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS,
                              nullptr));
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

OpenFolder OpenFolder::folder_creating(const fs::path& name) const {
    return child(name, false, true);
}

OpenFolder OpenFolder::child(const fs::path& name, bool removable, bool creating) const {
    refuse_other_than_a_name(path_, name);
    const auto path = path_ / name;
    if (creating)
        FolderStepWatch::before(FolderStep::Create, path);
    FolderStepWatch::before(FolderStep::Open, path);
    constexpr ULONG directory_only = 0x1;
    constexpr ULONG open_or_create = 3;
    const ACCESS_MASK access = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | (removable ? DELETE : 0);
    NTSTATUS status = 0;
    Handle handle;
    // Whatever is in the way stays, and is refused below like any other entry that is no folder.
    retry_while_busy([&] {
        handle = create_in_folder(handle_,
                                  name.native(),
                                  access,
                                  creating ? open_or_create : open_existing,
                                  directory_only,
                                  status);
        return static_cast<bool>(handle);
    });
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
    remove_unless_folder(handle_, name, path_ / name);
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
    // Seen as no folder, so one there now was swapped in.
    if (!remove_unless_folder(handle_, name, path_ / name))
        throw_replaced(path_ / name);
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

bool OpenFolder::try_exchange(const fs::path&, const OpenFolder&, const fs::path&) const {
    // No call swaps two entries in one step.
    return false;
}

Handle File::open_handle_in(const Handle& folder, const fs::path& name, OpenMode mode, Permissions) {
    // Beneath a folder, files are only created new, read or added to.
    constexpr ULONG open_or_create = 3;
    const bool creates = mode == OpenMode::CreateNew;
    const bool appends = mode == OpenMode::Append;
    const ACCESS_MASK access = FILE_GENERIC_READ | (creates ? FILE_GENERIC_WRITE : 0) |
                               (appends ? FILE_GENERIC_WRITE & ~FILE_WRITE_DATA : 0);
    const ULONG disposition = creates ? create_new : appends ? open_or_create : open_existing;
    NTSTATUS status = 0;
    Handle file;
    retry_while_busy([&] {
        file = create_in_folder(folder, name.native(), access, disposition, not_a_folder, status);
        return static_cast<bool>(file);
    });
    return file;
}

std::optional<File> OpenFolder::try_create_file(const fs::path& name, Permissions permissions) const {
    refuse_other_than_a_name(path_, name);
    FolderStepWatch::before(FolderStep::Create, path_ / name);
    if (auto handle = File::open_handle_in(handle_, name, OpenMode::CreateNew, permissions))
        return File{std::move(handle), path_ / name};
    if (const DWORD error = GetLastError(); error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
        throw_last_error(path_ / name);
    return std::nullopt;
}

std::optional<File> OpenFolder::try_open_file(const fs::path& name) const {
    refuse_other_than_a_name(path_, name);
    if (auto handle = File::open_handle_in(handle_, name, OpenMode::Read, Permissions::Normal))
        return File{std::move(handle), path_ / name};
    if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
        throw_last_error(path_ / name);
    return std::nullopt;
}

File OpenFolder::open_file_appending(const fs::path& name) const {
    refuse_other_than_a_name(path_, name);
    FolderStepWatch::before(FolderStep::Create, path_ / name);
    auto handle = File::open_handle_in(handle_, name, OpenMode::Append, Permissions::Normal);
    if (!handle)
        throw_last_error(path_ / name);
    // Opened as the reparse point itself, a link would be written into, not followed.
    if (facts_of(handle, path_ / name).is_link)
        throw_error(std::errc::too_many_symbolic_link_levels, to_utf8(path_ / name));
    return File{std::move(handle), path_ / name};
}

bool OpenFolder::holds(const fs::path& name, const File& file) const {
    refuse_other_than_a_name(path_, name);
    NTSTATUS status = 0;
    const auto entry = open_entry(handle_, name.native(), FILE_READ_ATTRIBUTES, 0, status);
    return entry && identity_of(entry, path_ / name) == identity_of(file.handle(), path_ / name);
}

void OpenFolder::create_hard_link(const fs::path& target, const fs::path& name) const {
    refuse_other_than_a_name(path_, name);
    FolderStepWatch::before(FolderStep::Link, path_ / name);
    // The target is found by its path, links followed; the new name is given relative to this folder.
    const auto file = own(CreateFileW(long_path(target).c_str(),
                                      FILE_WRITE_ATTRIBUTES | SYNCHRONIZE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr,
                                      OPEN_EXISTING,
                                      0,
                                      nullptr));
    constexpr ULONG link_information = 11;
    if (!file || name_in(file, handle_, name.native(), link_information, FALSE) < 0)
        throw_last_error(target);
}

void OpenFolder::create_symbolic_link(const fs::path& target, const fs::path& name) const {
    refuse_other_than_a_name(path_, name);
    const auto subject = path_ / name;
    FolderStepWatch::before(FolderStep::Link, subject);
    // Only the privileged native call makes a link relative to a handle, so the link is made by its path, and
    // what was made is then checked to lie in this folder.
    platform::create_symbolic_link(target, subject);
    const auto made = own(CreateFileW(long_path(subject).c_str(),
                                      DELETE | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr,
                                      OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr));
    NTSTATUS status = 0;
    const auto here = open_entry(handle_, name.native(), FILE_READ_ATTRIBUTES, 0, status);
    if (made && here && identity_of(made, subject) == identity_of(here, subject))
        return;
    // Whatever the path led to, the link made there is not left behind.
    if (made)
        delete_on_close(made);
    throw_error(std::errc::device_or_resource_busy,
                to_utf8(subject) + ": its folder was replaced while the link was made, and no link is left");
}

void OpenFolder::flush() const {
    // NTFS journals its renames.
}

OpenFolder OpenFolder::duplicate() const {
    HANDLE copy = nullptr;
    if (!DuplicateHandle(
            GetCurrentProcess(), raw(handle_), GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        throw_last_error(path_);
    return OpenFolder{path_, own(copy)};
}

} // namespace zorv::platform
