#include "platform/process.h"

#include "platform/failure.h"
#include "platform/linux/descriptor.h"
#include "platform/linux/spawn.h"
#include "platform/mutex.h"

#include <array>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zorv::platform {
namespace {

struct Ends {
    Handle ours;
    Handle theirs;
};

enum class Flow { ToChild, FromChild, Both };

Ends create_pipe(Flow flow) {
    std::array<int, 2> ends{};
    if ((flow == Flow::Both ? ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data())
                            : ::pipe2(ends.data(), O_CLOEXEC)) != 0)
        throw_last_error("Failed to create a pipe");
    if (flow == Flow::ToChild)
        std::swap(ends[0], ends[1]);
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    return {.ours = Handle{ends[0]}, .theirs = Handle{ends[1]}};
}

/// A pipe that nobody writes to. When our end closes, even because we were killed, the kernel notifies
/// the owner of the child's end, and here that notice is a SIGKILL for the child's process group.
/// PR_SET_PDEATHSIG would not do: it fires as soon as the spawning thread ends.
class Lifeline {
public:
    int childs_end() const { return descriptor(ends_.theirs); }

    void arm(pid_t group) const {
        ::fcntl(childs_end(), F_SETOWN, -group);
        ::fcntl(childs_end(), F_SETSIG, SIGKILL);
        ::fcntl(childs_end(), F_SETFL, O_ASYNC);
    }

    void disarm() const { ::fcntl(childs_end(), F_SETFL, 0); }

private:
    Ends ends_ = create_pipe(Flow::ToChild);
};

/// What a child shares with the thread that waits to reap it.
class Watch {
public:
    Watch(pid_t pid, std::optional<Lifeline> lifeline) : pid_{pid}, lifeline_{std::move(lifeline)} {
        if (lifeline_)
            lifeline_->arm(pid_);
    }

    void reap() {
        // The id is given up only under the lock, so that `kill` cannot hit its next owner.
        siginfo_t end{};
        uninterrupted([&] { return ::waitid(P_PID, static_cast<id_t>(pid_), &end, WEXITED | WNOWAIT); });
        const MutexLock lock{mutex_};
        ::waitpid(pid_, nullptr, 0);
        if (lifeline_)
            lifeline_->disarm();
        lifeline_.reset();
        exit_code_ = end.si_code == CLD_EXITED ? end.si_status : 128 + end.si_status;
        ended_.notify_all();
    }

    std::optional<int> wait(std::optional<std::chrono::milliseconds> limit, const std::stop_token& stop) {
        MutexLock lock{mutex_};
        const auto has_ended = [&]() ZORV_REQUIRES(mutex_) { return exit_code_.has_value(); };
        const bool ended =
            limit ? ended_.wait_for(lock, stop, *limit, has_ended) : ended_.wait(lock, stop, has_ended);
        if (!ended && stop.stop_requested())
            throw_cancelled();
        return exit_code_;
    }

    void kill() {
        const MutexLock lock{mutex_};
        if (!exit_code_)
            ::kill(lifeline_ ? -pid_ : pid_, SIGKILL);
    }

private:
    pid_t pid_;
    std::optional<Lifeline> lifeline_;
    std::optional<int> exit_code_ ZORV_GUARDED_BY(mutex_);
    Mutex mutex_;
    std::condition_variable_any ended_;
};

} // namespace

class Child::Process {
public:
    Process(pid_t pid, std::optional<Lifeline> lifeline)
        : ends_with_us_{lifeline.has_value()},
          watch_{std::make_shared<Watch>(pid, std::move(lifeline))},
          reaper_{&Watch::reap, watch_} {}
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() {
        if (ends_with_us_) {
            watch_->kill();
            reaper_.join();
        } else {
            reaper_.detach();
        }
    }

    Watch& watch() { return *watch_; }

private:
    bool ends_with_us_;
    std::shared_ptr<Watch> watch_;
    std::thread reaper_;
};

Child::Child() = default;
Child::Child(Child&&) noexcept = default;
Child& Child::operator=(Child&&) noexcept = default;
Child::~Child() = default;

Child Child::spawn(const Command& command, const SpawnOptions& options) {
    std::vector<Handle> childs_ends;
    const auto connect = [&](const Redirect& redirect, Flow flow, Pipe& ours) {
        if (const auto* file = std::get_if<const File*>(&redirect))
            return descriptor((*file)->handle());
        if (const auto* pipe = std::get_if<const InputPipe*>(&redirect))
            return descriptor((*pipe)->reader_);
        if (std::get<Stream>(redirect) == Stream::Inherit)
            return -1;
        if (std::get<Stream>(redirect) == Stream::Null) {
            if (!childs_ends.emplace_back(::open("/dev/null", O_RDWR | O_CLOEXEC)))
                throw_last_error("/dev/null");
            return descriptor(childs_ends.back());
        }
        auto ends = create_pipe(flow);
        ours = Pipe{std::move(ends.ours)};
        return descriptor(childs_ends.emplace_back(std::move(ends.theirs)));
    };

    Child child;
    std::optional<Lifeline> lifeline;
    if (options.lifetime == Lifetime::EndsWithUs)
        lifeline.emplace();
    const std::array descriptors{
        connect(options.input, Flow::ToChild, child.input_),
        connect(options.output, Flow::FromChild, child.output_),
        connect(options.error, Flow::FromChild, child.error_),
        options.channel ? connect(Stream::Pipe, Flow::Both, child.channel_) : -1,
        lifeline ? lifeline->childs_end() : -1,
    };
    const pid_t pid = spawn_process(command, descriptors);
    child.id_ = static_cast<ProcessId>(pid);
    child.process_ = std::make_unique<Process>(pid, std::move(lifeline));
    return child;
}

std::optional<int> Child::wait_within(std::optional<std::chrono::milliseconds> limit,
                                      const std::stop_token& stop) {
    return process_->watch().wait(limit, stop);
}

void Child::kill() {
    process_->watch().kill();
}

} // namespace zorv::platform
