#include "platform/windows/win32.h"

#include <algorithm>
#include <array>

namespace zorv::platform {
namespace {

/// Unlike the standard system category, this words its messages in UTF-8, names the code, and knows a closed
/// pipe. The code is what tells apart failures that Windows words alike, and what a player can look up.
class WindowsCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "windows"; }

    std::string message(int code) const override {
        std::array<wchar_t, 1024> buffer{};
        constexpr DWORD flags =
            FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK;
        FormatMessageW(flags, nullptr, static_cast<DWORD>(code), 0, buffer.data(), buffer.size(), nullptr);
        auto text = narrow(buffer.data());
        text.erase(text.find_last_not_of(". ") + 1);
        return text.empty() ? "Error " + std::to_string(code)
                            : text + " (error " + std::to_string(code) + ")";
    }

    std::error_condition default_error_condition(int code) const noexcept override {
        if (code == ERROR_BROKEN_PIPE || code == ERROR_NO_DATA || code == ERROR_PIPE_NOT_CONNECTED)
            return std::errc::broken_pipe;
        return std::system_category().default_error_condition(code);
    }
};

} // namespace

Handle::~Handle() {
    if (*this)
        CloseHandle(raw(*this));
}

std::error_code last_error() {
    const auto code = static_cast<int>(GetLastError());
    static const WindowsCategory category;
    return {code, category};
}

std::wstring widen(std::string_view text) {
    const int size = static_cast<int>(text.size());
    std::wstring wide(text.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), size));
    return wide;
}

std::string narrow(std::wstring_view text) {
    const int size = static_cast<int>(text.size());
    std::string bytes(3 * text.size(), '\0');
    bytes.resize(
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), 3 * size, nullptr, nullptr));
    return bytes;
}

std::wstring full_path(const fs::path& path) {
    refuse_nul(to_utf8(path));
    return fetch_text([&](wchar_t* buffer, DWORD capacity) {
        return GetFullPathNameW(path.c_str(), capacity, buffer, nullptr);
    });
}

std::wstring long_path(const fs::path& path) {
    const auto full = full_path(path);
    if (full.empty() || full.starts_with(LR"(\\?\)") || full.starts_with(LR"(\\.\)"))
        return full;
    return full.starts_with(LR"(\\)") ? LR"(\\?\UNC)" + full.substr(1) : LR"(\\?\)" + full;
}

fs::path system_folder() {
    return fetch_text(GetSystemDirectoryW);
}

Handle open_for_query(const fs::path& path, DWORD flags) {
    return own(CreateFileW(long_path(path).c_str(),
                           FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr,
                           OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | flags,
                           nullptr));
}

EntryFacts facts_of(const Handle& entry, const fs::path& subject) {
    FILE_ATTRIBUTE_TAG_INFO facts{};
    if (!GetFileInformationByHandleEx(raw(entry), FileAttributeTagInfo, &facts, sizeof facts))
        throw_last_error(subject);
    return {facts.FileAttributes,
            facts.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT &&
                IsReparseTagNameSurrogate(facts.ReparseTag)};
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

std::tuple<DWORD, DWORD, DWORD> identity_of(const Handle& entry, const fs::path& path) {
    BY_HANDLE_FILE_INFORMATION facts{};
    if (!GetFileInformationByHandle(raw(entry), &facts))
        throw_last_error(path);
    return std::tuple{facts.dwVolumeSerialNumber, facts.nFileIndexHigh, facts.nFileIndexLow};
}

Handle create_event() {
    auto event = own(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event)
        throw_last_error("Failed to create an event");
    return event;
}

bool await(HANDLE object, std::optional<std::chrono::milliseconds> limit, const std::stop_token& stop) {
    const auto stopped = create_event();
    const std::stop_callback on_stop{stop, [&] { SetEvent(raw(stopped)); }};
    const std::array objects{object, raw(stopped)};
    const DWORD timeout =
        limit ? static_cast<DWORD>(std::clamp<std::int64_t>(limit->count(), 0, INFINITE - 1)) : INFINITE;
    const DWORD outcome = WaitForMultipleObjects(objects.size(), objects.data(), FALSE, timeout);
    if (outcome == WAIT_FAILED)
        throw_last_error("Failed to wait");
    return outcome == WAIT_OBJECT_0;
}

} // namespace zorv::platform
