#include "platform/console.h"

#include "platform/windows/win32.h"

namespace zorv::platform {
namespace {

void write_all(DWORD stream, std::string_view text) {
    const HANDLE handle = GetStdHandle(stream);
    DWORD count = 0;
    // A console would read bytes in its own code page; files and pipes get them as they are.
    if (DWORD mode = 0; GetConsoleMode(handle, &mode)) {
        const auto wide = widen(text);
        WriteConsoleW(handle, wide.data(), transfer_size(wide.size()), &count, nullptr);
        return;
    }
    while (!text.empty() && WriteFile(handle, text.data(), transfer_size(text.size()), &count, nullptr) &&
           count > 0)
        text.remove_prefix(count);
}

} // namespace

void prepare_console() {
    // Attaching sets the standard streams, of which those that our parent redirected must stay.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    const bool output_redirected = GetFileType(output) != FILE_TYPE_UNKNOWN;
    const bool error_redirected = GetFileType(error) != FILE_TYPE_UNKNOWN;
    AttachConsole(ATTACH_PARENT_PROCESS);
    if (output_redirected)
        SetStdHandle(STD_OUTPUT_HANDLE, output);
    if (error_redirected)
        SetStdHandle(STD_ERROR_HANDLE, error);
}

void write_standard_output(std::string_view text) {
    write_all(STD_OUTPUT_HANDLE, text);
}

void write_standard_error(std::string_view text) {
    write_all(STD_ERROR_HANDLE, text);
}

} // namespace zorv::platform
