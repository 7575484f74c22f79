#pragma once

#include "base/error.h"
#include "common/job.h"
#include "plugin/manager.h"

#include <string_view>
#include <vector>

namespace zorv::launcher {

/// What the plugins answer to a hook that adds to the configuration. A broken plugin must not keep the
/// launcher from loading, so failures only cost their answers. That the call itself fails is reported as
/// "`if_call_fails`: cause"; that an answer does, likewise, unless `if_answer_fails` is empty.
template <class Argument, class Result>
std::vector<plugin::FromPlugin<Result>>
gather_contributions(const plugin::PluginManager& plugins, const plugin::Hook<Argument, Result>& hook,
                     std::string_view if_call_fails, std::string_view if_answer_fails, const Job& job) {
    const auto report = [&](std::string_view what, const std::optional<Error>& failure) {
        if (failure && !what.empty())
            job.output.show(TextKind::Error, fmt::format("{}: {}", what, failure->message()));
    };

    plugin::HookHandles<Result> handles;
    report(if_call_fails, attempt([&] { handles = plugins.call(hook, job); }));
    std::vector<plugin::FromPlugin<Result>> answers;
    for (auto& handle : handles)
        report(if_answer_fails, attempt([&] {
                   answers.push_back({handle.plugin_id(), handle.result(job)});
               }));
    return answers;
}

} // namespace zorv::launcher
