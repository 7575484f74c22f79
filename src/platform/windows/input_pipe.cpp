#include "platform/input_pipe.h"

#include "platform/file.h"
#include "platform/windows/win32.h"

#include <array>
#include <sstream>

// A named pipe serves one client, and its reader fails before that one comes and after it goes. So the
// writing end is parked in the child's own handle table, where it lives exactly as long as the child,
// and writers borrow a copy. The entry on disk says where to find it.
namespace zorv::platform {
namespace {

/// Tells a process from a later one with the same id.
std::uint64_t start_time(const Handle& process) {
    FILETIME start{};
    FILETIME unused{};
    GetProcessTimes(raw(process), &start, &unused, &unused, &unused);
    return std::uint64_t{start.dwHighDateTime} << 32 | start.dwLowDateTime;
}

} // namespace

InputPipe::InputPipe(const fs::path& input_file) : entry_{entry_for(input_file)} {
    auto ends = create_pipe(Flow::ToChild);
    reader_ = std::move(ends.theirs);
    writer_ = std::move(ends.ours);
    File{entry_, OpenMode::CreateNew};
}

void InputPipe::park_writer_in(const Handle& process) const {
    HANDLE parked = nullptr;
    if (!DuplicateHandle(
            GetCurrentProcess(), raw(writer_), raw(process), &parked, 0, FALSE, DUPLICATE_SAME_ACCESS))
        throw_last_error(entry_);
    std::ostringstream record;
    record << GetProcessId(raw(process)) << ' ' << start_time(process) << ' '
           << reinterpret_cast<std::intptr_t>(parked);
    File{entry_, OpenMode::Truncate}.write(record.str());
}

Pipe InputPipe::connect(const fs::path& input_file) {
    const auto entry = entry_for(input_file);
    std::array<char, 128> buffer{};
    std::istringstream record{std::string{buffer.data(), File{entry, OpenMode::Read}.read(buffer)}};
    DWORD id = 0;
    std::uint64_t started = 0;
    std::intptr_t parked = 0;
    record >> id >> started >> parked;

    const auto process = own(OpenProcess(PROCESS_DUP_HANDLE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    HANDLE writer = nullptr;
    if (!process || start_time(process) != started ||
        !DuplicateHandle(raw(process),
                         reinterpret_cast<HANDLE>(parked),
                         GetCurrentProcess(),
                         &writer,
                         0,
                         FALSE,
                         DUPLICATE_SAME_ACCESS))
        throw_error(std::errc::broken_pipe, to_utf8(entry));
    return Pipe{own(writer)};
}

} // namespace zorv::platform
