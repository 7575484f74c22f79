#include "platform/process_table.h"

#include "platform/windows/win32.h"

#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <vector>

namespace zorv::platform {
namespace {

Handle open_process(ProcessId id, DWORD rights) {
    return own(OpenProcess(rights, FALSE, id));
}

bool has_ended(const Handle& process) {
    return WaitForSingleObject(raw(process), 0) == WAIT_OBJECT_0;
}

/// The table names even the processes that we may not open.
std::optional<std::string> listed_name(ProcessId id) {
    const auto table = own(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!table)
        throw_last_error("Failed to read the process table");
    PROCESSENTRY32W entry{.dwSize = sizeof entry};
    for (BOOL more = Process32FirstW(raw(table), &entry); more; more = Process32NextW(raw(table), &entry))
        if (entry.th32ProcessID == id)
            return narrow(entry.szExeFile);
    return std::nullopt;
}

std::string command_line_of(const Handle& process) {
    const auto read = [&](const void* address, void* into, std::size_t size) {
        return ReadProcessMemory(raw(process), address, into, size, nullptr);
    };
    PROCESS_BASIC_INFORMATION basics{};
    PEB block{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    if (NtQueryInformationProcess(raw(process), ProcessBasicInformation, &basics, sizeof basics, nullptr) <
            0 ||
        !read(basics.PebBaseAddress, &block, sizeof block) ||
        !read(block.ProcessParameters, &parameters, sizeof parameters))
        return {};
    std::wstring line(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
    return read(parameters.CommandLine.Buffer, line.data(), line.size() * sizeof(wchar_t)) ? narrow(line)
                                                                                           : "";
}

/// Limited rights suffice, so that it is known even of processes that we may not read.
std::optional<std::uint64_t> creation_time(ProcessId id) {
    const auto process = open_process(id, PROCESS_QUERY_LIMITED_INFORMATION);
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    if (!process || !GetProcessTimes(raw(process), &created, &exited, &kernel, &user))
        return std::nullopt;
    return (std::uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

/// What `id` started, and what those started in turn, that still runs: as a process group does elsewhere, it
/// ends with `id`, so that a wrapper's game, such as a batch file's Java, does not run on. A process whose
/// parent's id has since gone to another is told apart by having started before that other one.
std::vector<ProcessId> descendants_of(ProcessId id) {
    const auto table = own(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    std::vector<std::pair<ProcessId, ProcessId>> parents;
    PROCESSENTRY32W entry{.dwSize = sizeof entry};
    for (BOOL more = table && Process32FirstW(raw(table), &entry); more;
         more = Process32NextW(raw(table), &entry))
        parents.emplace_back(entry.th32ProcessID, entry.th32ParentProcessID);

    std::vector<ProcessId> found;
    std::vector<std::pair<ProcessId, std::uint64_t>> unvisited;
    if (const auto start = creation_time(id))
        unvisited.emplace_back(id, *start);
    while (!unvisited.empty()) {
        const auto [parent, parent_start] = unvisited.back();
        unvisited.pop_back();
        for (const auto& [child, childs_parent] : parents) {
            if (childs_parent != parent || child == id || std::ranges::find(found, child) != found.end())
                continue;
            if (const auto start = creation_time(child); start && *start >= parent_start) {
                found.push_back(child);
                unvisited.emplace_back(child, *start);
            }
        }
    }
    return found;
}

} // namespace

ProcessId current_process_id() {
    return GetCurrentProcessId();
}

std::optional<ProcessInfo> find_process(ProcessId id) {
    const auto process = open_process(id, PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE);
    if (id == 0 || (process && has_ended(process)))
        return std::nullopt;
    auto name = listed_name(id);
    if (!name)
        return std::nullopt;
    return ProcessInfo{.name = std::move(*name),
                       .command_line = process ? command_line_of(process) : "",
                       .start_time = creation_time(id)};
}

void kill_process(ProcessId id) {
    // Read before it ends, after which what it started no longer traces back to it.
    const auto started = descendants_of(id);
    const auto process = open_process(id, PROCESS_TERMINATE);
    if (!process || !TerminateProcess(raw(process), 1)) {
        // A process that has ended refuses like one that is not ours.
        if (const auto error = last_error(); find_process(id))
            throw std::system_error{error, "Failed to end the process"};
    }
    for (const auto descendant : started)
        if (const auto other = open_process(descendant, PROCESS_TERMINATE))
            TerminateProcess(raw(other), 1);
}

} // namespace zorv::platform
