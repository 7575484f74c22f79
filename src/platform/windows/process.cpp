#include "platform/process.h"

#include "platform/windows/invocation.h"
#include "platform/windows/win32.h"

#include <array>

namespace zorv::platform {
namespace {

/// The handles that a child inherits, and the start-up record that names them.
class Inheritance {
public:
    Inheritance() {
        startup_.StartupInfo.cb = sizeof startup_;
        startup_.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    }
    Inheritance(const Inheritance&) = delete;
    Inheritance& operator=(const Inheritance&) = delete;
    ~Inheritance() {
        if (startup_.lpAttributeList)
            DeleteProcThreadAttributeList(startup_.lpAttributeList);
    }

    /// The value under which the child will know `handle`; null for a stream that we lack ourselves.
    HANDLE add(HANDLE handle) {
        HANDLE copy = nullptr;
        if (!handle || handle == INVALID_HANDLE_VALUE ||
            !DuplicateHandle(
                GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
            return nullptr;
        owners_.push_back(own(copy));
        return handles_.emplace_back(copy);
    }

    void set_standard_streams(HANDLE input, HANDLE output, HANDLE error) {
        startup_.StartupInfo.hStdInput = input;
        startup_.StartupInfo.hStdOutput = output;
        startup_.StartupInfo.hStdError = error;
    }

    /// C runtimes take their open descriptors from a table in the start-up record.
    void set_fourth_descriptor(HANDLE pipe) {
        constexpr unsigned char open_pipe = 0x09;
        descriptors_.flags.back() = open_pipe;
        descriptors_.handles.back() = pipe;
        startup_.StartupInfo.cbReserved2 = sizeof descriptors_;
        startup_.StartupInfo.lpReserved2 = reinterpret_cast<BYTE*>(&descriptors_);
    }

    bool is_empty() const { return handles_.empty(); }

    /// Without the list a child would also inherit what other threads are passing to theirs.
    STARTUPINFOW* finish() {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        attributes_.resize(size);
        auto* const list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes_.data());
        if (!InitializeProcThreadAttributeList(list, 1, 0, &size))
            throw_last_error("Failed to prepare a process");
        startup_.lpAttributeList = list;
        if (!is_empty() && !UpdateProcThreadAttribute(list,
                                                      0,
                                                      PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                      handles_.data(),
                                                      handles_.size() * sizeof(HANDLE),
                                                      nullptr,
                                                      nullptr))
            throw_last_error("Failed to prepare a process");
        return &startup_.StartupInfo;
    }

private:
    struct DescriptorTable {
        int count = 4;
        std::array<unsigned char, 4> flags{};
        std::array<HANDLE, 4> handles{INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};
    };

    std::vector<Handle> owners_;
    std::vector<HANDLE> handles_;
    std::vector<std::byte> attributes_;
    DescriptorTable descriptors_;
    STARTUPINFOEXW startup_{};
};

PROCESS_INFORMATION create_suspended(const Command& command, bool no_window, Inheritance& inheritance) {
    auto invocation = invocation_of(command);
    const auto directory = command.directory.empty() ? std::wstring{} : full_path(command.directory);
    if (std::error_code ignored; !directory.empty() && !fs::is_directory(directory, ignored))
        throw_error(std::errc::not_a_directory, to_utf8(command.directory));

    const DWORD flags = CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT |
                        (no_window ? CREATE_NO_WINDOW : 0);
    STARTUPINFOW* const startup = inheritance.finish();
    PROCESS_INFORMATION created{};
    // Wine's loader now and then dies as a new process maps itself in, before any of the program has run (it
    // is suspended), and Wine then says only "internal error"; another try starts it.
    for (int tries = 1;; ++tries) {
        if (CreateProcessW(invocation.application.c_str(),
                           invocation.command_line.data(),
                           nullptr,
                           nullptr,
                           !inheritance.is_empty(),
                           flags,
                           invocation.environment.data(),
                           directory.empty() ? nullptr : directory.c_str(),
                           startup,
                           &created))
            return created;
        if (GetLastError() != ERROR_INTERNAL_ERROR || tries == 3)
            throw_last_error(command.program);
    }
}

bool set_job_limits(const Handle& job, DWORD flags) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = flags;
    return SetInformationJobObject(raw(job), JobObjectExtendedLimitInformation, &limits, sizeof limits);
}

} // namespace

class Child::Process {
public:
    explicit Process(Handle handle) : handle_{std::move(handle)} {}
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() {
        if (detached_)
            return;
        kill();
        WaitForSingleObject(raw(handle_), INFINITE);
    }

    const Handle& handle() const { return handle_; }

    /// Until this has succeeded, destruction ends the suspended process, whatever its lifetime.
    void start(const Handle& thread, Lifetime lifetime) {
        if (lifetime == Lifetime::EndsWithUs) {
            // The system closes the job's handle however we end.
            auto job = own(CreateJobObjectW(nullptr, nullptr));
            if (!job || !set_job_limits(job, JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE) ||
                !AssignProcessToJobObject(raw(job), raw(handle_)))
                throw_last_error("Failed to prepare a process");
            job_ = std::move(job);
        }
        ResumeThread(raw(thread));
        detached_ = lifetime == Lifetime::Detached;
    }

    std::optional<int> wait(std::optional<std::chrono::milliseconds> limit, const std::stop_token& stop) {
        if (!await(raw(handle_), limit, stop))
            return std::nullopt;
        release_what_it_left();
        DWORD code = 0;
        GetExitCodeProcess(raw(handle_), &code);
        return static_cast<int>(code);
    }

    void kill() {
        if (WaitForSingleObject(raw(handle_), 0) == WAIT_OBJECT_0)
            release_what_it_left();
        else if (job_)
            TerminateJobObject(raw(job_), 1);
        else
            TerminateProcess(raw(handle_), 1);
    }

private:
    void release_what_it_left() {
        if (job_)
            set_job_limits(job_, 0);
    }

    Handle handle_;
    Handle job_;
    bool detached_ = false;
};

Child::Child() = default;
Child::Child(Child&&) noexcept = default;
Child& Child::operator=(Child&&) noexcept = default;
Child::~Child() = default;

Child Child::spawn(const Command& command, const SpawnOptions& options) {
    Inheritance inheritance;
    const auto connect = [&](const Redirect& redirect, DWORD standard, Flow flow, Pipe& ours) {
        if (const auto* file = std::get_if<const File*>(&redirect))
            return inheritance.add(raw((*file)->handle()));
        if (const auto* pipe = std::get_if<const InputPipe*>(&redirect))
            return inheritance.add(raw((*pipe)->reader_));
        if (std::get<Stream>(redirect) == Stream::Inherit)
            return inheritance.add(GetStdHandle(standard));
        if (std::get<Stream>(redirect) == Stream::Null)
            return inheritance.add(raw(File{LR"(\\.\NUL)", OpenMode::Update}.handle()));
        auto ends = create_pipe(flow);
        ours = Pipe{std::move(ends.ours)};
        return inheritance.add(raw(ends.theirs));
    };

    Child child;
    inheritance.set_standard_streams(
        connect(options.input, STD_INPUT_HANDLE, Flow::ToChild, child.input_),
        connect(options.output, STD_OUTPUT_HANDLE, Flow::FromChild, child.output_),
        connect(options.error, STD_ERROR_HANDLE, Flow::FromChild, child.error_));
    if (options.channel)
        inheritance.set_fourth_descriptor(connect(Stream::Pipe, 0, Flow::Both, child.channel_));

    const auto created = create_suspended(command, options.no_window, inheritance);
    const auto thread = own(created.hThread);
    child.id_ = created.dwProcessId;
    child.process_ = std::make_unique<Process>(own(created.hProcess));
    if (const auto* pipe = std::get_if<const InputPipe*>(&options.input))
        (*pipe)->park_writer_in(child.process_->handle());
    child.process_->start(thread, options.lifetime);
    return child;
}

std::optional<int> Child::wait_within(std::optional<std::chrono::milliseconds> limit,
                                      const std::stop_token& stop) {
    const auto exit_code = process_->wait(limit, stop);
    if (!exit_code && stop.stop_requested())
        throw_cancelled();
    return exit_code;
}

void Child::kill() {
    process_->kill();
}

} // namespace zorv::platform
