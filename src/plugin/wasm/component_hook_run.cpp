#include "plugin/wasm/component_hook_run.h"

#include "base/error.h"
#include "net/download.h"
#include "net/http.h"
#include "platform/console.h"
#include "plugin/diagnostics.h"
#include "plugin/plugin.h"
#include "plugin/wasm/call_threads.h"
#include "plugin/wasm/component_cache.h"
#include "plugin/wasm/imports.h"

#include <future>
#include <optional>

namespace zorv::plugin {
namespace {

constexpr std::uint32_t failure_status = 1;

/// Prints how long each stage of a call took, if profiling is on when it starts.
class StageTimer {
public:
    StageTimer() {
        if (plugin_profile_enabled())
            start_ = std::chrono::steady_clock::now();
    }

    void finished(std::string_view stage) {
        if (!start_)
            return;
        const auto now = std::chrono::steady_clock::now();
        platform::write_standard_output(fmt::format("{}: {}\n", stage, format_duration(now - *start_)));
        start_ = now;
    }

private:
    std::optional<std::chrono::steady_clock::time_point> start_;
};

std::any run_wasm_hook(const WasmComponent& component, const HookCall& call, StageTimer timer, const Job& job,
                       const net::HttpClient& client) {
    const WasmHostState state{call, job, client};
    const WasmImports imports = std::bind_front(call_import, std::cref(state));
    timer.finished("Linker initialization");

    const auto instance = with_context("Failed to construct WASM instance",
                                       [&] { return component.instantiate(imports, job.stop); });
    timer.finished("Instance initialization");

    const auto status = with_context("Failed to call plugin entrypoint", [&] {
        return instance->call("run-plugin",
                              {call.hook.name, json::to_text(call.argument), call.hook.version});
    });
    timer.finished("Hook runtime");

    const auto text = json::read<std::string>(instance->call("get-result", {}));
    // What the launcher said of its own work that failed for the plugin stays beneath the plugin's words.
    if (status == json::Value{failure_status}) {
        auto refusal = fmt::format("Plugin returned an error: {}", text);
        if (state.last_failure)
            throw state.last_failure->under(std::move(refusal));
        throw Error{std::move(refusal)};
    }
    auto result =
        with_context("Failed to deserialize hook result", [&] { return call.hook.read_result_text(text); });
    timer.finished("Result handling");
    return result;
}

/// What the guest's thread hands back: its answer, or how it failed.
struct Outcome {
    std::any value;
    std::optional<Error> failure{};
};

class WasmRun final : public HookRun {
public:
    WasmRun(HookCall call, ComponentCache& components, CallThreads& threads, const LauncherOutput& output,
            net::HttpClient client)
        : call_{std::move(call)},
          components_{components},
          threads_{threads},
          output_{output.boxed_clone()},
          // Its downloads into files are bounded in all, as an operation's are.
          client_{net::bounding_unchecked_bytes(std::move(client))} {
        timer_.start();
    }

    ~WasmRun() override {
        // A guest whose answer is merely not wanted runs to its end.
        if (starter_.stop_requested())
            guest_.request_stop();
    }

    void start(const Job& job) override {
        if (std::exchange(started_, true))
            return;
        const auto& plugin = *call_.plugin;
        if (plugin_debug_enabled())
            job.output.show(TextKind::Simple,
                            fmt::format("Running hook '{}' on plugin '{}'", call_.hook.name, plugin.id));

        StageTimer stages;
        const auto component = with_context("Failed to load WASM component", [&] {
            return components_.load(plugin.id, plugin.directory.value() / component_file_name, job.stop);
        });
        stages.finished("Component initialization");

        const auto task = std::make_shared<std::packaged_task<Outcome(const std::stop_token&)>>(
            [component, stages, call = call_, output = std::move(output_), client = client_](
                const std::stop_token& stop) {
                // The host's functions ask the player nothing.
                NoOpOutput unasked;
                // A failure crosses to the caller as an Error of its own, so that no exception object is
                // shared between the two threads.
                try {
                    return Outcome{
                        with_context(fmt::format("Hook for plugin {} failed", call.plugin->id), [&] {
                            // Each wait that its requests take is shown, as the launcher's own are.
                            const auto showing =
                                client.reporting_waits_unless_told(net::showing_waits(*output));
                            return run_wasm_hook(*component, call, stages, {*output, unasked, stop}, showing);
                        })};
                } catch (...) {
                    return Outcome{{}, Error::current()};
                }
            });
        auto answer = task->get_future();
        guest_ = threads_.start([task](const std::stop_token& stop) { (*task)(stop); });
        answer_ = std::move(answer);
        starter_ = job.stop;
    }

    bool poll(const Job& job) override {
        start(job);
        if (answer_.valid() && answer_.wait_for(std::chrono::seconds{0}) != std::future_status::ready)
            return false;
        timer_.report(call_, job.output);
        return true;
    }

    std::any result(const Job& job) override {
        start(job);
        const std::stop_callback cancel{job.stop, [this] { guest_.request_stop(); }};
        return with_context("Failed to get hook result", [&] {
            if (!answer_.valid())
                fail("Channel closed");
            auto outcome = answer_.get();
            if (outcome.failure)
                throw Error{*outcome.failure};
            return std::move(outcome.value);
        });
    }

private:
    HookCall call_;
    ComponentCache& components_;
    CallThreads& threads_;
    std::unique_ptr<LauncherOutput> output_;
    net::HttpClient client_;
    HookTimer timer_;
    bool started_ = false;
    std::stop_token starter_;
    std::stop_source guest_{std::nostopstate};
    /// Empty after a start that failed.
    std::future<Outcome> answer_;
};

} // namespace

std::unique_ptr<HookRun> prepare_component_hook_run(HookCall call, ComponentCache& components,
                                                    CallThreads& threads, const LauncherOutput& output,
                                                    const net::HttpClient& client) {
    return std::make_unique<WasmRun>(std::move(call), components, threads, output, client);
}

} // namespace zorv::plugin
