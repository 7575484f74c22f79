#pragma once

#include "app/context.h"

#include <condition_variable>

namespace zorv::test {

/// An update of the instance `id` that does what the test says, on a worker thread.
struct ScriptedTask {
    std::string id;
    std::function<void(app::GuiOutput& output, const std::stop_token& stop)> body;

    void run(app::Context& context) const { body(context.output, context.job.stop); }
    app::Reporting reporting() const { return {.task = app::TaskKind{app::TaskKind::UpdateInstance, id}}; }
};

inline void await_cancellation(const std::stop_token& stop) {
    std::mutex mutex;
    std::unique_lock lock{mutex};
    std::condition_variable_any{}.wait(lock, stop, [] { return false; });
    throw_if_cancelled(stop);
}

} // namespace zorv::test
