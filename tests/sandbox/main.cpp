// Runs a launcher on a throwaway profile against the stand-in web. `scripts/sandbox` starts this.

#include "furnishings.h"

#include "base/error.h"
#include "base/files.h"
#include "base/safe_paths.h"
#include "common/runtime_config.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "platform/system.h"

#include <cstdlib>

namespace zorv::sandbox {
namespace {

using namespace std::chrono_literals;

/// Stands in for the browser and the file manager: says what it was to open, and leaves a mark. Under Wine
/// the system's opener runs the host's `xdg-open` from the host's own PATH, which `scripts/sandbox` gives one
/// that leaves its mark where ZORV_SANDBOX_OPENED says.
fs::path install_opener(const fs::path& folder) {
    if (const auto mark = platform::environment_variable("ZORV_SANDBOX_OPENED"))
        return to_path(*mark);
    write_file(folder / "xdg-open", "#!/bin/sh\necho \"$1\" >> \"${0%/*}/opened\"\n");
    fs::permissions(folder / "xdg-open", fs::perms::owner_all);
    return folder / "opened";
}

/// Until the launcher exits, approves each sign-in once its login page has been opened.
int attend(platform::Child& launcher, test::StandInMicrosoft& microsoft, const fs::path& opened) {
    microsoft.withhold_approval();
    while (!launcher.wait_for(200ms)) {
        const auto targets = read_file_if_present(opened);
        if (!targets)
            continue;
        fs::remove(opened);
        platform::write_standard_output("Sandbox: opened " + *targets);
        if (targets->find(test::StandInMicrosoft::verification_uri) == std::string::npos)
            continue;
        microsoft.approve();
        launcher.wait_for(2s); // For the next poll.
        microsoft.withhold_approval();
    }
    return launcher.wait();
}

/// Where the launcher looks for the runtime configuration in the profile's own home. ZORV_CONFIG_PATH cannot
/// name it: on Windows, whose known folders follow no variable, it names the profile's configuration folder.
fs::path runtime_config_file(const test::ThrowawayProfile& profile) {
    for (const auto& candidate : runtime_config_candidates())
        if (is_inside(candidate, profile.home()) && !fs::is_directory(candidate))
            return candidate;
    throw Error{"The launcher looks for no runtime configuration in the profile's home"};
}

int run(const std::string& program, std::vector<std::string> arguments) {
    test::GameServices world;
    test::StandInMicrosoft microsoft{world.web};
    const auto& root = world.profile.root();
    write_file(runtime_config_file(world.profile), furnish_web(world));
    if (std::erase(arguments, "--fresh") == 0)
        furnish_profile(world.paths(), microsoft);
    const auto opened = install_opener(root / "bin");

    platform::write_standard_output("Sandbox: the home folder is " + to_utf8(world.profile.home()) + '\n');
    auto launcher = platform::Child::spawn(
        {.program = program,
         .arguments = std::move(arguments),
         .environment = {{"PATH",
                          to_utf8(root / "bin") + std::string{platform::host_system().classpath_separator} +
                              platform::environment_variable("PATH").value_or("")}}});
    return attend(launcher, microsoft, opened);
}

} // namespace
} // namespace zorv::sandbox

int main(int argc, char** argv) try {
    auto arguments = zorv::platform::program_arguments(argc, argv);
    if (arguments.empty())
        throw zorv::Error{"Usage: zorv-sandbox LAUNCHER [--fresh] [launcher arguments]"};
    const auto launcher = arguments.front();
    arguments.erase(arguments.begin());
    return zorv::sandbox::run(launcher, std::move(arguments));
} catch (const std::exception&) {
    zorv::platform::write_standard_error(zorv::Error::current().report() + '\n');
    return EXIT_FAILURE;
}
