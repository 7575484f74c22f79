#pragma once

#include "platform/file.h"
#include "platform/input_pipe.h"
#include "platform/pipe.h"
#include "platform/process_table.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

namespace zorv::platform {

/// What to run. The child receives each argument unchanged; no shell interprets it.
struct Command {
    /// A bare name is looked up on the search path; a relative path starts at our working folder.
    std::string program{};
    std::vector<std::string> arguments{};
    /// Set on top of our own environment.
    std::map<std::string, std::string> environment{};
    /// Our own working folder when empty.
    fs::path directory{};
};

enum class Stream { Inherit, Null, Pipe };

/// Where one of a child's standard streams leads. A file or input pipe need only outlive the spawn.
using Redirect = std::variant<Stream, const File*, const InputPipe*>;

enum class Lifetime {
    /// While the child runs, it and all it has started are killed when the `Child` is destroyed or
    /// this program ends, however that happens. What it leaves behind on exiting runs on.
    EndsWithUs,
    /// Outlives the `Child` and this program, and leaves no zombie.
    Detached,
};

struct SpawnOptions {
    Redirect input = Stream::Inherit;
    Redirect output = Stream::Inherit;
    Redirect error = Stream::Inherit;
    /// Adds a duplex pipe, which the child finds as the blocking file descriptor 3 on both systems.
    bool channel = false;
    /// Keeps Windows from opening a console window for a console program.
    bool no_window = true;
    Lifetime lifetime = Lifetime::EndsWithUs;
};

/// A process that we started. It inherits no handle but those meant for it. Waiting and killing are
/// safe from any thread; a wait that `stop` ends throws `std::errc::operation_canceled`.
class Child {
public:
    /// Throws `std::errc::no_such_file_or_directory` for a program that is nowhere to be found and
    /// `std::errc::argument_list_too_long` for a command line that the system cannot carry.
    static Child spawn(const Command& command, const SpawnOptions& options = {});

    Child(Child&&) noexcept;
    Child& operator=(Child&&) noexcept;
    ~Child();

    ProcessId id() const { return id_; }

    /// Open only for the streams that were asked to be pipes.
    Pipe& input() { return input_; }
    Pipe& output() { return output_; }
    Pipe& error() { return error_; }
    Pipe& channel() { return channel_; }

    /// The exit code; 128 plus the signal's number when one ended it.
    int wait(const std::stop_token& stop = {}) { return wait_within(std::nullopt, stop).value(); }
    /// Nothing when it still runs after `limit`.
    std::optional<int> wait_for(std::chrono::milliseconds limit, const std::stop_token& stop = {}) {
        return wait_within(limit, stop);
    }
    std::optional<int> try_wait() { return wait_for({}); }

    /// Ends it at once, without waiting; does nothing when it has ended.
    void kill();

private:
    class Process;

    Child();

    std::optional<int> wait_within(std::optional<std::chrono::milliseconds> limit,
                                   const std::stop_token& stop);

    ProcessId id_ = 0;
    Pipe input_;
    Pipe output_;
    Pipe error_;
    Pipe channel_;
    std::unique_ptr<Process> process_;
};

} // namespace zorv::platform
