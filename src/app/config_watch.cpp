#include "app/config_watch.h"

#include "launcher/configuration/config_file.h"
#include "platform/mutex.h"

#include <condition_variable>

namespace zorv::app {

ConfigWatch::ConfigWatch(BackState& back, std::chrono::milliseconds period) {
    thread_ = std::jthread{[&back, period](const std::stop_token& stop) {
        // No system notice of changes serves every file system, network drives included; a look at the
        // file's time and size costs next to nothing.
        auto known = launcher::look_at_config_file(back.paths).first;
        Mutex mutex;
        MutexLock lock{mutex};
        std::condition_variable_any pause;
        while (!pause.wait_for(lock, stop, period, [&] { return stop.stop_requested(); })) {
            const auto [now, own] = launcher::look_at_config_file(back.paths);
            if (now == known)
                continue;
            known = now;
            // The program's own saves announce their changes themselves.
            if (!own)
                back.invalidate(InvalidateTarget::Items | InvalidateTarget::Accounts);
        }
    }};
}

} // namespace zorv::app
