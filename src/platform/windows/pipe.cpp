#include "platform/pipe.h"

#include "platform/windows/win32.h"

#include <random>

namespace zorv::platform {
namespace {

/// Runs one overlapped read or write and gives its size; nothing, with the system's error set, when it
/// fails or is given up (ERROR_OPERATION_ABORTED).
std::optional<DWORD> transfer(const Handle& pipe, const Handle& done, auto start,
                              std::optional<std::chrono::milliseconds> limit, const std::stop_token& stop) {
    OVERLAPPED operation{};
    operation.hEvent = raw(done);
    if (!start(&operation) && GetLastError() != ERROR_IO_PENDING)
        return std::nullopt;
    if (!await(raw(done), limit, stop))
        CancelIoEx(raw(pipe), &operation);
    // It may have completed all the same, and must be over before its buffer goes.
    DWORD count = 0;
    return GetOverlappedResult(raw(pipe), &operation, &count, TRUE) ? std::optional{count} : std::nullopt;
}

} // namespace

PipeEnds create_pipe(Flow flow) {
    constexpr DWORD capacity = 64 * 1024;
    std::random_device random;
    const auto name = LR"(\\.\pipe\zorv-)" + std::to_wstring(random()) + L'-' + std::to_wstring(random());
    const DWORD our_access = (flow != Flow::ToChild ? PIPE_ACCESS_INBOUND : 0) |
                             (flow != Flow::FromChild ? PIPE_ACCESS_OUTBOUND : 0);
    // Runtimes such as Node.js query and set a pipe's mode before they use it.
    const DWORD their_access = (flow != Flow::FromChild ? GENERIC_READ : FILE_READ_ATTRIBUTES) |
                               (flow != Flow::ToChild ? GENERIC_WRITE : FILE_WRITE_ATTRIBUTES);

    PipeEnds ends;
    ends.ours = own(CreateNamedPipeW(name.c_str(),
                                     our_access | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                     PIPE_TYPE_BYTE | PIPE_REJECT_REMOTE_CLIENTS,
                                     1,
                                     capacity,
                                     capacity,
                                     0,
                                     nullptr));
    if (ends.ours)
        ends.theirs = own(CreateFileW(name.c_str(), their_access, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!ends.theirs)
        throw_last_error("Failed to create a pipe");
    return ends;
}

std::optional<std::size_t> Pipe::read_within(std::span<char> buffer,
                                             std::optional<std::chrono::milliseconds> limit,
                                             const std::stop_token& stop) {
    const auto done = create_event();
    const auto start = [&](OVERLAPPED* operation) {
        return ReadFile(raw(handle_), buffer.data(), transfer_size(buffer.size()), nullptr, operation);
    };
    while (!stop.stop_requested()) {
        if (const auto count = transfer(handle_, done, start, limit, stop)) {
            // An empty write by the other side arrives as an empty read, which is not the end.
            if (*count > 0)
                return count;
        } else if (const auto error = last_error(); error == std::errc::broken_pipe) {
            return 0;
        } else if (error.value() != ERROR_OPERATION_ABORTED) {
            throw std::system_error{error, "Failed to read from a pipe"};
        } else if (!stop.stop_requested()) {
            return std::nullopt;
        }
    }
    throw_cancelled();
}

void Pipe::write(std::string_view bytes, const std::stop_token& stop) {
    const auto done = create_event();
    const auto start = [&](OVERLAPPED* operation) {
        return WriteFile(raw(handle_), bytes.data(), transfer_size(bytes.size()), nullptr, operation);
    };
    while (!bytes.empty()) {
        if (const auto count = transfer(handle_, done, start, std::nullopt, stop))
            bytes.remove_prefix(*count);
        else if (GetLastError() == ERROR_OPERATION_ABORTED)
            throw_cancelled();
        else
            throw_last_error("Failed to write to a pipe");
    }
}

} // namespace zorv::platform
