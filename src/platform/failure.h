#pragma once

#include "platform/utf8.h"

#include <string>
#include <system_error>

/// How both halves of this layer report failures. Not for the layers above.
namespace zorv::platform {

/// `errno`; `GetLastError()`.
std::error_code last_error();

/// Takes the error before anything else runs, since converting a path may overwrite it.
template <typename Subject>
[[noreturn]] void throw_last_error(const Subject& subject) {
    const auto error = last_error();
    if constexpr (std::is_same_v<Subject, fs::path>)
        throw std::system_error{error, to_utf8(subject)};
    else
        throw std::system_error{error, std::string{subject}};
}

[[noreturn]] inline void throw_error(std::errc error, const std::string& subject) {
    throw std::system_error{std::make_error_code(error), subject};
}

/// The steps below an open folder take one name at a time, never a path.
[[noreturn]] inline void throw_not_a_name(const fs::path& folder, const fs::path& name) {
    throw_error(std::errc::invalid_argument, to_utf8(folder / name));
}

[[noreturn]] inline void throw_not_a_folder(const fs::path& path) {
    throw_error(std::errc::not_a_directory,
                to_utf8(path) + " is not a folder, and a link in a folder's place is not followed");
}

/// An entry that became another kind between being seen and being removed.
[[noreturn]] inline void throw_replaced(const fs::path& path) {
    throw_error(std::errc::file_exists,
                to_utf8(path) + " was replaced while it was being removed, and is left as it is");
}

[[noreturn]] inline void throw_cancelled() {
    throw std::system_error{std::make_error_code(std::errc::operation_canceled)};
}

[[noreturn]] inline void throw_command_too_long(const std::string& program) {
    throw_error(std::errc::argument_list_too_long,
                "The arguments for " + program + " are too long for the system's command line");
}

/// A NUL would silently cut the text short on its way into the system.
inline void refuse_nul(std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
        throw_error(std::errc::invalid_argument, "A path or an argument holds a NUL character");
}

} // namespace zorv::platform
