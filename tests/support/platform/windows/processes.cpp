/*
 * Asks Windows for the facts that tests check about processes: whether an id still exists, which
 * children of this process run a program, and how many handles this process has open.
 */
#include "support/platform/processes.h"

#include "platform/utf8.h"

#include <windows.h>

#include <tlhelp32.h>

namespace zorv::test {

bool process_is_present(platform::ProcessId id) {
    return platform::find_process(id).has_value();
}

std::vector<platform::ProcessId> child_processes(std::string_view program) {
    std::vector<platform::ProcessId> children;
    const HANDLE table = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (table == INVALID_HANDLE_VALUE)
        return children;
    const auto wanted = platform::to_path(program);
    PROCESSENTRY32W entry{.dwSize = sizeof entry};
    // The snapshot may hold a process that has ended since, so a match counts only while it can
    // still be found. Names compare without regard to case.
    for (BOOL more = Process32FirstW(table, &entry); more; more = Process32NextW(table, &entry))
        if (entry.th32ParentProcessID == GetCurrentProcessId() &&
            _wcsicmp(entry.szExeFile, wanted.c_str()) == 0 && process_is_present(entry.th32ProcessID))
            children.push_back(entry.th32ProcessID);
    CloseHandle(table);
    return children;
}

std::ptrdiff_t open_handle_count() {
    DWORD count = 0;
    GetProcessHandleCount(GetCurrentProcess(), &count);
    return count;
}

} // namespace zorv::test
