#pragma once

#include "common/output.h"
#include "plugin/executable/hook_process.h"
#include "plugin/handler.h"
#include "plugin/hook_run.h"

#include <atomic>
#include <memory>
#include <thread>

namespace zorv::plugin {

/// The program of a plugin's `start_worker` hook, served by a thread of its own while the plugin is loaded.
class Worker {
public:
    /// Starts it. What it reports, and its failure, go to a clone of the job's output, and what it asks to a
    /// clone of the job's questions.
    Worker(const ExecuteHandler& handler, HookCall call, const Job& job);
    /// Asks it to finish, and kills it if it has not done so after a moment.
    ~Worker();

    void ask_to_finish();

private:
    void serve(const std::stop_token& stop);

    HookCall call_;
    std::unique_ptr<LauncherOutput> output_;
    std::unique_ptr<Questions> questions_;
    HookProcess process_;
    std::atomic<bool> finishing_ = false;
    std::jthread server_;
};

} // namespace zorv::plugin
