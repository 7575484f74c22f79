/*
 * Runs a shell command in a new pseudo-terminal, gathers what it shows, then reaps the shell and
 * returns its exit code with the text freed of control sequences.
 */
#include "support/platform/console.h"

#include <cerrno>
#include <pty.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace zorv::test {

ShownInConsole run_in_console(const std::string& command) {
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0)
        throw std::system_error{errno, std::generic_category(), "forkpty"};
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The terminal reports EIO once the last program that holds it has ended.
    std::string shown;
    char buffer[4096];
    // Read to the end before waiting: a command that fills the terminal's buffer would block, and
    // waitpid would never return.
    for (;;) {
        const auto count = ::read(terminal, buffer, sizeof buffer);
        if (count > 0)
            shown.append(buffer, static_cast<std::size_t>(count));
        else if (count == 0 || errno != EINTR)
            break;
    }
    ::close(terminal);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A shell that a signal ended gives 128 plus the signal's number, so SIGKILL, 9, gives 137.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
            without_control_sequences(shown)};
}

} // namespace zorv::test
