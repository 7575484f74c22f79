#include "platform/process_table.h"

#include "platform/failure.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <utility>

namespace zorv::platform {
namespace {

/// To `kill`, 0 and what turns negative as a `pid_t` mean whole groups of processes.
bool names_one_process(ProcessId id) {
    return id != 0 && std::in_range<pid_t>(id);
}

std::string read_fact(ProcessId id, const char* name) {
    std::ostringstream text;
    text << std::ifstream{fs::path{"/proc"} / std::to_string(id) / name}.rdbuf();
    return text.str();
}

/// For a moment in the middle of an `exec` a process has none, and a game's wrapper would be taken for some
/// other program. Kernel threads and ending processes have none either, but also no executable.
std::string read_command_line(ProcessId id) {
    const auto executable = fs::path{"/proc"} / std::to_string(id) / "exe";
    auto command_line = read_fact(id, "cmdline");
    std::error_code unreadable;
    for (int tries = 0; command_line.empty() && tries < 100 && fs::exists(executable, unreadable); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
        command_line = read_fact(id, "cmdline");
    }
    return command_line;
}

/// The start time, in clock ticks since boot, is the 22nd field; `rest` begins with the third.
std::optional<std::uint64_t> read_start_time(std::string_view rest) {
    std::istringstream fields{std::string{rest}};
    std::string field;
    for (int number = 3; fields >> field; ++number)
        if (number == 22) {
            std::uint64_t ticks = 0;
            const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), ticks);
            return error == std::errc{} ? std::optional{ticks} : std::nullopt;
        }
    return std::nullopt;
}

} // namespace

ProcessId current_process_id() {
    return static_cast<ProcessId>(::getpid());
}

std::optional<ProcessInfo> find_process(ProcessId id) {
    // "id (name) state ...", where the name may itself hold brackets.
    const auto status = read_fact(id, "stat");
    const auto open = status.find('(');
    const auto close = status.rfind(") ");
    if (open == std::string::npos || close == std::string::npos)
        return std::nullopt;
    if (const char state = status[close + 2]; state == 'Z' || state == 'X')
        return std::nullopt;

    auto command_line = read_command_line(id);
    if (command_line.ends_with('\0'))
        command_line.pop_back();
    std::ranges::replace(command_line, '\0', ' ');
    return ProcessInfo{.name = status.substr(open + 1, close - open - 1),
                       .command_line = command_line,
                       .start_time = read_start_time(std::string_view{status}.substr(close + 2))};
}

void kill_process(ProcessId id) {
    if (!names_one_process(id))
        return;
    // One that leads a group of its own, as each that we start does, takes along what it started there: a
    // wrapper's game would otherwise run on.
    const auto process = static_cast<pid_t>(id);
    const pid_t target = ::getpgid(process) == process ? -process : process;
    if (::kill(target, SIGKILL) != 0 && errno != ESRCH)
        throw_last_error("Failed to end the process");
}

} // namespace zorv::platform
