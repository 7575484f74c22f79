#include "updater/launcher_installation.h"

#include "base/error.h"
#include "common/runtime_config.h"
#include "platform/environment.h"

namespace zorv::updater {
namespace {

fs::path runtime_config_file_for_update(const fs::path& launcher_folder) {
    for (const auto& candidate : runtime_config_candidates())
        if (std::error_code unreachable; fs::is_regular_file(candidate, unreachable))
            return fs::absolute(candidate);
    return launcher_folder / to_path(runtime_config_file_name);
}

} // namespace

Installation Installation::current() {
    const auto executable = with_context("Failed to locate the running launcher", platform::executable_path);
    if (!executable.has_parent_path())
        fail("Launcher executable has no parent directory");
    return {.executable = executable,
            .runtime_config_file = runtime_config_file_for_update(executable.parent_path()),
            .version = runtime_config().launcher.version,
            .process = platform::current_process_id()};
}

} // namespace zorv::updater
