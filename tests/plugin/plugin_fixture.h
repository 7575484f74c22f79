#pragma once

#include "base/files.h"
#include "base/text.h"
#include "plugin/hooks.h"
#include "plugin/manager.h"
#include "support/base/failure_of.h"
#include "support/common/recording_output.h"
#include "support/common/throwaway_profile.h"
#include "support/platform/eventually.h"
#include "support/platform/processes.h"
#include "support/plugin/stand_in_plugin.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

namespace zorv::plugin {

class PluginFixture : public testing::Test {
protected:
    test::StandInPlugin add(const std::string& id) const { return {profile.paths(), id}; }

    /// The answer of one plugin's `custom_action`, which may be anything, as JSON text.
    std::string action_of(std::string_view id, const CustomActionArg& argument = {}) {
        return json::to_text(plugins.call_on(id, hooks::custom_action, argument, job).value().result(job));
    }

    std::string failure_of_action(std::string_view id) {
        return test::failure_of([&] { action_of(id); });
    }

    /// Throws, naming the caller's line, if `condition` never holds. The builtins stand in for
    /// `std::source_location`, which clang 14 lacks.
    static void wait_until(const std::function<bool()>& condition, const char* file = __builtin_FILE(),
                           int line = __builtin_LINE()) {
        if (!test::eventually(condition))
            test::give_up(fmt::format("the condition at {}:{}", file, line));
    }

    /// The process whose id a stand-in has written to the file, as a line.
    static platform::ProcessId process_named_in(const fs::path& file) {
        wait_until([&] { return read_file_if_present(file).value_or("").ends_with('\n'); });
        const auto text = read_file(file);
        return static_cast<platform::ProcessId>(std::stoul(std::string{trim(text)}));
    }

    test::ThrowawayProfile profile;
    test::RecordingOutput output;
    Job job = output.job();
    /// The launcher's, which the plugins' requests go through.
    net::HttpClient client;
    PluginManager plugins{profile.paths(), client};
};

} // namespace zorv::plugin
