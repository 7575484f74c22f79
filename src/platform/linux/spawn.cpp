#include "platform/linux/spawn.h"

#include "platform/failure.h"
#include "platform/linux/descriptor.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace zorv::platform {
namespace {

/// An `argv` or `envp`.
class TextArray {
public:
    void add(std::string text) {
        refuse_nul(text);
        texts_.push_back(std::move(text));
    }

    std::vector<char*> pointers() {
        std::vector<char*> pointers;
        for (auto& text : texts_)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
        return pointers;
    }

private:
    std::vector<std::string> texts_;
};

TextArray arguments_of(const Command& command) {
    TextArray arguments;
    arguments.add(command.program);
    for (const auto& argument : command.arguments)
        arguments.add(argument);
    return arguments;
}

TextArray environment_of(const Command& command) {
    TextArray variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable = *entry;
        if (!command.environment.contains(std::string{variable.substr(0, variable.find('='))}))
            variables.add(*entry);
    }
    for (const auto& [name, value] : command.environment)
        variables.add(std::string{name}.append("=").append(value));
    return variables;
}

std::string search_path(const Command& command) {
    if (const auto given = command.environment.find("PATH"); given != command.environment.end())
        return given->second;
    const char* ours = std::getenv("PATH");
    return ours ? ours : "/usr/local/bin:/usr/bin:/bin";
}

/// Absolute, so that the child's change of folder does not change what is run.
fs::path find_program(const Command& command) {
    if (command.program.find('/') != std::string::npos)
        return fs::absolute(command.program);
    std::istringstream folders{search_path(command)};
    for (std::string folder; std::getline(folders, folder, ':');) {
        const auto candidate = fs::path{folder} / command.program;
        if (::access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate))
            return fs::absolute(candidate);
    }
    throw_error(std::errc::no_such_file_or_directory, command.program);
}

void check(int error) {
    if (error != 0)
        throw std::system_error{error, std::system_category(), "Failed to prepare a process"};
}

/// What happens in the child before its program runs.
class Preparation {
public:
    Preparation() {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawnattr_init(&attributes_);
        // Our signal mask and our indifference to closed pipes are not the child's business.
        sigset_t signals;
        ::sigemptyset(&signals);
        ::posix_spawnattr_setsigmask(&attributes_, &signals);
        ::sigaddset(&signals, SIGPIPE);
        ::posix_spawnattr_setsigdefault(&attributes_, &signals);
        ::posix_spawnattr_setflags(&attributes_,
                                   POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    }
    Preparation(const Preparation&) = delete;
    Preparation& operator=(const Preparation&) = delete;
    ~Preparation() {
        ::posix_spawnattr_destroy(&attributes_);
        ::posix_spawn_file_actions_destroy(&actions_);
    }

    void pass_only(std::span<const int> descriptors) {
        const int count = static_cast<int>(descriptors.size());
        for (int number = 0; number < count; ++number) {
            if (const int source = descriptors[static_cast<std::size_t>(number)]; source != -1)
                check(::posix_spawn_file_actions_adddup2(&actions_, copy_from(source, count), number));
            else if (number > STDERR_FILENO)
                check(::posix_spawn_file_actions_addclose(&actions_, number));
        }
        check(::posix_spawn_file_actions_addclosefrom_np(&actions_, count));
    }

    void change_folder(const fs::path& folder) {
        // The spawn would blame the program for a missing folder.
        if (std::error_code ignored; !fs::is_directory(folder, ignored))
            throw_error(std::errc::not_a_directory, folder.native());
        check(::posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str()));
    }

    int spawn(pid_t& pid, const fs::path& program, TextArray& arguments, TextArray& environment) const {
        return ::posix_spawn(&pid,
                             program.c_str(),
                             &actions_,
                             &attributes_,
                             arguments.pointers().data(),
                             environment.pointers().data());
    }

private:
    /// A copy numbered `lowest` or above, which filling the numbers below cannot overwrite.
    int copy_from(int source, int lowest) {
        const auto& copy = copies_.emplace_back(::fcntl(source, F_DUPFD_CLOEXEC, lowest));
        check(copy ? 0 : errno);
        return descriptor(copy);
    }

    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
    std::vector<Handle> copies_;
};

} // namespace

pid_t spawn_process(const Command& command, std::span<const int> descriptors) {
    auto arguments = arguments_of(command);
    auto environment = environment_of(command);
    const auto program = find_program(command);

    Preparation preparation;
    preparation.pass_only(descriptors);
    if (!command.directory.empty())
        preparation.change_folder(command.directory);

    pid_t pid = 0;
    int error = preparation.spawn(pid, program, arguments, environment);
    // A program we have just written stays open for a moment in any child another thread is starting.
    for (int attempt = 0; error == ETXTBSY && attempt < 100; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds{5});
        error = preparation.spawn(pid, program, arguments, environment);
    }
    if (error == E2BIG)
        throw_command_too_long(command.program);
    if (error != 0)
        throw std::system_error{error, std::system_category(), command.program};
    return pid;
}

} // namespace zorv::platform
