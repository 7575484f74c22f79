#include "app/logger.h"

#include "app/log_files.h"
#include "base/error.h"
#include "base/files.h"
#include "common/timestamp.h"
#include "platform/console.h"
#include "platform/mutex.h"

namespace zorv::app {
namespace {

constexpr std::size_t old_logs_kept = 15;
constexpr int max_same_second_logs = 1000;

// Beneath the folder opened before it is listed, so that it swapped for a link meanwhile leads no removal
// elsewhere.
void remove_old_logs(const fs::path& logs) {
    const auto folder = throwing_error([&] { return platform::OpenFolder{logs / "gui"}; });
    const auto newest_first = list_gui_logs(logs);
    for (std::size_t i = old_logs_kept; i < newest_first.size(); ++i)
        ignore_failure("an old log that cannot be removed is tried again at the next start",
                       [&] { folder.remove_file(newest_first[i].filename()); });
}

std::string_view level_name(MessageLevel level) {
    switch (level) {
    case MessageLevel::Trace: return "trace";
    case MessageLevel::Debug: return "debug";
    case MessageLevel::Important: break;
    }
    return "info";
}

} // namespace

Logger::Logger(const fs::path& logs) {
    const auto folder = logs / "gui";
    ignore_failure("opening the log file names the folder's fault", [&] { create_folders(folder); });
    ignore_failure("old logs that cannot be removed are tried again at the next start",
                   [&] { remove_old_logs(logs); });

    const auto now = with_context("Failed to get log file path", utc_timestamp);
    // Each program has a file of its own, even one started in the same second as another.
    with_context("Failed to open log file", [&] {
        for (int count = 0; files_.empty(); ++count) {
            const auto name =
                count == 0 ? fmt::format("log-{}.txt", now) : fmt::format("log-{}-{}.txt", now, count);
            run_log_ = folder / name;
            if (auto file = platform::File::try_open(run_log_, platform::OpenMode::CreateNew))
                files_.push_back(*std::move(file));
            else if (count >= max_same_second_logs)
                fail("{}: there are already {} log files of this second", to_utf8(run_log_), count);
        }
    });
    // A link to the newest run's file, put in place in one step, so that an older run writes on into its
    // own file untouched. Where links cannot be made it becomes a copy, taken again at the end.
    latest_ = folder / "latest.txt";
    ignore_failure("the run's own log file is written without latest.txt",
                   [&] { link_file(run_log_, latest_, LinkMethod::Hard); });

    writer_ = std::jthread{[this](const std::stop_token& stop) { write_until(stop); }};
}

Logger::~Logger() {
    writer_.request_stop();
    writer_.join();
    // A copy is taken again only while no later run has put its own in place.
    ignore_failure("latest.txt keeps what it had", [&] {
        if (!files_.front().is_at(latest_) &&
            list_gui_logs(run_log_.parent_path().parent_path()).front() == run_log_)
            copy_whole_file(run_log_, latest_);
    });
}

void Logger::log(Message message) {
    add({std::move(message), true});
}

void Logger::record(Message message) {
    add({std::move(message), false});
}

void Logger::add(Entry entry) {
    const MutexLock lock{mutex_};
    // The writer takes all that waits, so only the first of them wakes it: a download tells of each file.
    if (waiting_.empty())
        logged_.notify_one();
    waiting_.push_back(std::move(entry));
}

void Logger::log(TextKind kind, std::string text, MessageLevel level) {
    log({MessageContents::text(kind, std::move(text)), level});
}

void Logger::write_until(const std::stop_token& stop) {
    // Handed back and forth with `waiting_`, so that adding seldom allocates under the lock.
    std::vector<Entry> messages;
    MutexLock lock{mutex_};
    while (logged_.wait(lock, stop, [this]() ZORV_REQUIRES(mutex_) { return !waiting_.empty(); })) {
        messages.swap(waiting_);
        lock.unlock();
        write(messages);
        messages.clear();
        lock.lock();
    }
}

void Logger::write(const std::vector<Entry>& entries) {
    std::string printed;
    std::string logged;
    for (const auto& [message, prints] : entries) {
        const auto& [contents, level] = message;
        if (prints)
            printed += contents.default_format() + '\n';
        logged += fmt::format("[{}] {}\n", level_name(level), contents.log_format());
    }
    // A log that cannot be written must not stop the launcher. Its failure is not dropped into the log of
    // dropped failures, which is this one: on a full disk each failed write would queue another, and the
    // writer would never rest nor end.
    for (auto& file : files_)
        if (const auto failure = attempt([&] { file.write(logged); });
            failure && !std::exchange(told_of_failure_, true))
            platform::write_standard_error(
                fmt::format("The log is not being written: {}\n", failure->one_line()));
    platform::write_standard_output(printed);
}

} // namespace zorv::app
