/*
 * Runs a command under cmd in a pseudoconsole of its own and returns its exit code with the text
 * it drew, freed of control sequences. Two pipes join this process to the console, and a thread
 * drains the output while the caller waits for cmd to end. Closing the console then ends the
 * output, which lets the thread finish.
 */
#ifndef NTDDI_VERSION
// Has to come before windows.h, which declares the pseudoconsole functions only for a high enough
// version.
#define NTDDI_VERSION 0x0A000006
#endif
#include "support/platform/console.h"

#include "platform/utf8.h"

#include <windows.h>

#include <memory>
#include <string>
#include <system_error>
#include <thread>

namespace zorv::test {
namespace {

struct Closed {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Owned = std::unique_ptr<void, Closed>;

// Call it directly after the function that failed, before another call changes the last error.
[[noreturn]] void fail_with_last_error(const char* what) {
    throw std::system_error{static_cast<int>(GetLastError()), std::system_category(), what};
}

} // namespace

ShownInConsole run_in_console(const std::string& command) {
    HANDLE input_read = nullptr;
    HANDLE input_write = nullptr;
    HANDLE output_read = nullptr;
    HANDLE output_write = nullptr;
    if (!CreatePipe(&input_read, &input_write, nullptr, 0) ||
        !CreatePipe(&output_read, &output_write, nullptr, 0))
        fail_with_last_error("CreatePipe");
    const Owned input_end{input_read}, input{input_write}, output{output_read};
    Owned output_end{output_write};
    // Wide enough that no line of the program's wraps.
    HPCON console = nullptr;
    if (FAILED(CreatePseudoConsole({1000, 200}, input_read, output_write, 0, &console)))
        throw std::system_error{E_FAIL, std::system_category(), "CreatePseudoConsole"};
    std::unique_ptr<void, decltype(&ClosePseudoConsole)> closed{console, ClosePseudoConsole};

    SIZE_T size = 0;
    // This first call fails by design and only reports the size that the list needs. The storage
    // has to outlive the list, and does, as it is declared before `deleted` and so destroyed after
    // it.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    const auto storage = std::make_unique<std::byte[]>(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.get());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size) ||
        !UpdateProcThreadAttribute(
            attributes, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console, sizeof console, nullptr, nullptr))
        fail_with_last_error("UpdateProcThreadAttribute");
    const std::unique_ptr<_PROC_THREAD_ATTRIBUTE_LIST, decltype(&DeleteProcThreadAttributeList)> deleted{
        attributes, DeleteProcThreadAttributeList};

    // Not this process's own streams, which the tests redirect; Wine leaves the command without any, so it
    // opens the console's as a console's shell has them.
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.lpAttributeList = attributes;
    // Held in a mutable string, since CreateProcessW may write to its command line. For the
    // command `prog` it reads: cmd /c "prog <CONIN$ >CONOUT$ 2>CONOUT$".
    auto line = platform::to_path("cmd /c \"" + command + " <CONIN$ >CONOUT$ 2>CONOUT$\"").native();
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr,
                        line.data(),
                        nullptr,
                        nullptr,
                        FALSE,
                        EXTENDED_STARTUPINFO_PRESENT,
                        nullptr,
                        nullptr,
                        &startup.StartupInfo,
                        &process))
        fail_with_last_error("CreateProcessW");
    const Owned process_handle{process.hProcess}, thread{process.hThread};
    // Closed here, so that the output ends once the console does.
    output_end.reset();

    std::string shown;
    // Read on a thread of its own, because a full pipe would stall the console, and with it the
    // command, while this thread waits for the command to end.
    std::jthread reader{[&] {
        char buffer[4096];
        DWORD count = 0;
        while (ReadFile(output_read, buffer, sizeof buffer, &count, nullptr) && count > 0)
            shown.append(buffer, count);
    }};
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    // What is still to be drawn is drawn as the console closes.
    closed.reset();
    // The thread appends to `shown` without a lock, so it has to be over before the text is used.
    reader.join();
    return {static_cast<int>(status), without_control_sequences(shown)};
}

} // namespace zorv::test
