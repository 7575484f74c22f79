#include "app/config_watch.h"

#include "launcher/configuration/file.h"
#include "platform/mutex.h"

#include <condition_variable>

namespace zorv::app {
namespace {

struct Stamp {
    std::optional<fs::file_time_type> written;
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp stamp_of(const fs::path& path) {
    std::error_code error;
    const auto written = fs::last_write_time(path, error);
    if (error)
        return {};
    const auto size = fs::file_size(path, error);
    return {written, error ? 0 : size};
}

} // namespace

ConfigWatch::ConfigWatch(BackState& back, std::chrono::milliseconds period) {
    thread_ = std::jthread{
        [&back, period, path = launcher::get_config_path(back.paths)](const std::stop_token& stop) {
            // No system notice of changes serves every file system, network drives included; a look at the
            // file's time and size costs next to nothing.
            auto known = stamp_of(path);
            Mutex mutex;
            MutexLock lock{mutex};
            std::condition_variable_any pause;
            while (!pause.wait_for(lock, stop, period, [&] { return stop.stop_requested(); })) {
                const auto now = stamp_of(path);
                if (now == known)
                    continue;
                known = now;
                back.invalidate(InvalidateTarget::Items | InvalidateTarget::Accounts);
            }
        }};
}

} // namespace zorv::app
