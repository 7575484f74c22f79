// Runs a launcher on a throwaway profile against the stand-in web. `scripts/sandbox` starts this.

#include "furnishings.h"

#include "base/error.h"
#include "base/files.h"
#include "platform/console.h"
#include "platform/process.h"

#include <cstdlib>

namespace zorv::sandbox {
namespace {

using namespace std::chrono_literals;

/// Stands in for the browser and the file manager: says what it was to open, and leaves a mark.
void install_opener(const fs::path& folder) {
    write_file(folder / "xdg-open", "#!/bin/sh\necho \"$1\" >> \"${0%/*}/opened\"\n");
    fs::permissions(folder / "xdg-open", fs::perms::owner_all);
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

int run(const std::string& program, std::vector<std::string> arguments) {
    test::GameServices world;
    test::StandInMicrosoft microsoft{world.web};
    const auto& root = world.profile.root();
    write_file(root / "zorv-config.json", furnish_web(world));
    if (std::erase(arguments, "--fresh") == 0)
        furnish_profile(world.paths(), microsoft);
    install_opener(root / "bin");

    platform::write_standard_output("Sandbox: the home folder is " + to_utf8(world.profile.home()) + '\n');
    auto launcher = platform::Child::spawn(
        {.program = program,
         .arguments = std::move(arguments),
         .environment = {{"ZORV_CONFIG_PATH", to_utf8(root / "zorv-config.json")},
                         {"PATH", to_utf8(root / "bin") + ':' + std::getenv("PATH")}}});
    return attend(launcher, microsoft, root / "bin" / "opened");
}

} // namespace
} // namespace zorv::sandbox

int main(int argc, char** argv) try {
    if (argc < 2)
        throw zorv::Error{"Usage: zorv-sandbox LAUNCHER [--fresh] [launcher arguments]"};
    return zorv::sandbox::run(argv[1], {argv + 2, argv + argc});
} catch (const std::exception&) {
    zorv::platform::write_standard_error(zorv::Error::current().report() + '\n');
    return EXIT_FAILURE;
}
