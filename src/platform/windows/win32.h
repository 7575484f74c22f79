#pragma once

#include "platform/failure.h"
#include "platform/handle.h"

#include <windows.h>

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <tuple>

namespace zorv::platform {

inline HANDLE raw(const Handle& handle) {
    return reinterpret_cast<HANDLE>(handle.native());
}

/// Empty for both of the values by which Windows reports a failure.
inline Handle own(HANDLE handle) {
    return handle ? Handle{reinterpret_cast<Handle::Native>(handle)} : Handle{};
}

/// As much of `size` as one call can transfer.
inline DWORD transfer_size(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
}

std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

/// Calls `fill(buffer, capacity)`, which gives the length written or a larger one needed, until the text
/// fits. Empty on failure.
std::wstring fetch_text(auto fill) {
    std::wstring text(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = fill(text.data(), static_cast<DWORD>(text.size()));
        const bool fits = length < text.size();
        text.resize(fits ? length : 2 * std::size_t{length});
        if (fits)
            return text;
    }
}

/// Absolute and normalised as Windows itself would.
std::wstring full_path(const fs::path& path);
/// The form in which the system takes a path of any length.
std::wstring long_path(const fs::path& path);
fs::path system_folder();

/// Where the open `entry` is now, every link followed. `path` names it in an error.
fs::path final_path_of(const Handle& entry, const fs::path& path);

/// What tells the open `entry` from every other file: its volume and its number there. `path` names it in an
/// error.
std::tuple<DWORD, DWORD, DWORD> identity_of(const Handle& entry, const fs::path& path);

struct EntryFacts {
    DWORD attributes = 0;
    /// Cloud placeholders and deduplicated files are reparse points too, but stand for no other name.
    bool is_link = false;

    bool is_folder() const { return attributes & FILE_ATTRIBUTE_DIRECTORY && !is_link; }
};

/// What the open `entry` is, itself and not what a link leads to. `subject` names it in an error.
EntryFacts facts_of(const Handle& entry, const fs::path& subject);

/// Opens a file or folder only to ask about it, which nobody else's use of it hinders.
Handle open_for_query(const fs::path& path, DWORD flags = 0);

/// Virus scanners, indexers, readers and pending deletions hold files for moments, so `call` is repeated
/// for up to a second: a file that stays held longer is no moment's doing.
bool retry_while_busy(auto call) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds{1};
    for (;;) {
        if (call())
            return true;
        const DWORD error = GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) ||
            std::chrono::steady_clock::now() >= give_up)
            return false;
        Sleep(1);
        SetLastError(error);
    }
}

Handle create_event();

/// False when the limit passes or `stop` is requested before `object` is signalled.
bool await(HANDLE object, std::optional<std::chrono::milliseconds> limit, const std::stop_token& stop);

struct PipeEnds {
    Handle ours; ///< Overlapped, so that our waits can be cancelled; anonymous pipes cannot be.
    Handle theirs;
};

enum class Flow { ToChild, FromChild, Both };

PipeEnds create_pipe(Flow flow);

} // namespace zorv::platform
