#pragma once

#include "common/message.h"
#include "platform/file.h"
#include "platform/mutex.h"

#include <condition_variable>
#include <filesystem>
#include <thread>
#include <vector>

namespace zorv::app {

/// Prints messages and writes them to this run's own log file, which `latest.txt` shows, on a thread of its
/// own so that nobody waits for a slow disk or a full pipe. The destructor writes out what is still waiting.
class Logger {
public:
    /// Also deletes all but the newest of the earlier log files.
    explicit Logger(const std::filesystem::path& logs);
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;
    ~Logger();

    void log(Message message);
    void log(TextKind kind, std::string text, MessageLevel level);
    /// Writes to the files only, for what is printed in another way.
    void record(Message message);

    /// This run's own file, which is not the newest once another launcher has started.
    const std::filesystem::path& run_log() const { return run_log_; }

private:
    void write_until(const std::stop_token& stop);
    struct Entry {
        Message message;
        bool printed;
    };

    void add(Entry entry);
    void write(const std::vector<Entry>& entries);

    std::filesystem::path run_log_;
    std::filesystem::path latest_;
    std::vector<platform::File> files_;
    /// The writer's own: whether standard error has been told that the log cannot be written.
    bool told_of_failure_ = false;
    Mutex mutex_;
    std::condition_variable_any logged_;
    std::vector<Entry> waiting_ ZORV_GUARDED_BY(mutex_);
    std::jthread writer_;
};

} // namespace zorv::app
