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

void remove_old_logs(const fs::path& logs) {
    const auto newest_first = list_gui_logs(logs);
    for (std::size_t i = old_logs_kept; i < newest_first.size(); ++i)
        ignore_failure("an old log that cannot be removed is tried again at the next start",
                       [&] { remove_path(newest_first[i]); });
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
    run_log_ = folder / fmt::format("log-{}.txt", now);
    // Launchers that start within the same second share a file, so it is appended to and never emptied.
    with_context("Failed to open log file",
                 [&] { files_.emplace_back(run_log_, platform::OpenMode::Append); });
    // Replaced rather than emptied: a launcher that is still running writes on into the file it had, where
    // writing at its old offset into an emptied one would leave a run of zero bytes at the start.
    // Where the system will not replace a file that is open, emptying it is the next best.
    ignore_failure("the run's own log file is written without latest.txt", [&] {
        const auto latest = folder / "latest.txt";
        const bool replaced = !attempt([&] { write_file(latest, ""); });
        files_.emplace_back(latest, replaced ? platform::OpenMode::Append : platform::OpenMode::Truncate);
    });

    writer_ = std::jthread{[this](const std::stop_token& stop) { write_until(stop); }};
}

void Logger::log(Message message) {
    add({std::move(message), true});
}

void Logger::record(Message message) {
    add({std::move(message), false});
}

void Logger::add(Entry entry) {
    const MutexLock lock{mutex_};
    waiting_.push_back(std::move(entry));
    logged_.notify_one();
}

void Logger::log(TextKind kind, std::string text, MessageLevel level) {
    log({MessageContents::text(kind, std::move(text)), level});
}

void Logger::write_until(const std::stop_token& stop) {
    MutexLock lock{mutex_};
    while (logged_.wait(lock, stop, [this]() ZORV_REQUIRES(mutex_) { return !waiting_.empty(); })) {
        const auto messages = std::exchange(waiting_, {});
        lock.unlock();
        write(messages);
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
    for (auto& file : files_)
        ignore_failure("a log that cannot be written must not stop the launcher",
                       [&] { file.write(logged); });
    platform::write_standard_output(printed);
}

} // namespace zorv::app
