#include "support/platform/private_secret_service.h"

#include "support/platform/patience.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace zorv::test {
namespace {

using platform::Child;
using platform::Stream;

/// Up to the first line end; what the daemon prints once it listens. Cut short where it stalls.
std::string first_line(platform::Pipe& pipe) {
    std::string line;
    char c = 0;
    while (pipe.read_for({&c, 1}, patience()).value_or(0) == 1 && c != '\n')
        line += c;
    return line;
}

} // namespace

std::unique_ptr<PrivateSecretService> PrivateSecretService::start(std::string& why) {
    // GLib keeps a process's first session bus for as long as the process lives, closed or not, and so the
    // libraries would keep calling the first service's bus, which is gone.
    static bool has_started_one = false;
    if (has_started_one) {
        why = "This process has met another session bus already, which GLib keeps; run the test on its own, "
              "as ctest does";
        return nullptr;
    }
    std::unique_ptr<PrivateSecretService> service{new PrivateSecretService};
    const auto& folder = service->folder_;
    std::filesystem::create_directories(folder / "data");
    std::filesystem::create_directory(folder / "run");
    std::filesystem::permissions(folder / "run", std::filesystem::perms::owner_all);
    // Keyrings go below the data folder, and the daemons' sockets below the runtime folder.
    std::map<std::string, std::string> environment{{"HOME", platform::to_utf8(folder.path())},
                                                   {"XDG_DATA_HOME", platform::to_utf8(folder / "data")},
                                                   {"XDG_RUNTIME_DIR", platform::to_utf8(folder / "run")}};
    const auto spawn =
        [&](const std::string& program, std::vector<std::string> arguments, platform::SpawnOptions options)
        -> Child* {
        try {
            service->daemons_.push_back(Child::spawn(
                {.program = program, .arguments = std::move(arguments), .environment = environment},
                options));
            return &service->daemons_.back();
        } catch (const std::system_error& error) {
            why = error.code() == std::errc::no_such_file_or_directory
                      ? program + " is not installed; scripts/setup installs it"
                      : program + " cannot be started: " + error.what();
            return nullptr;
        }
    };

    auto* bus = spawn("dbus-daemon",
                      {"--session",
                       "--nofork",
                       "--print-address=1",
                       "--address=unix:path=" + platform::to_utf8(folder / "run/bus")},
                      {.input = Stream::Null, .output = Stream::Pipe, .error = Stream::Null});
    if (!bus)
        return nullptr;
    const auto address = first_line(bus->output());
    if (address.empty()) {
        why = "dbus-daemon started no bus";
        return nullptr;
    }
    environment["DBUS_SESSION_BUS_ADDRESS"] = address;

    // Unlocked with a password read from its input, so that nothing asks for one.
    auto* keyring = spawn("gnome-keyring-daemon",
                          {"--foreground", "--unlock", "--components=secrets"},
                          {.input = Stream::Pipe, .output = Stream::Null, .error = Stream::Null});
    if (!keyring)
        return nullptr;
    keyring->input().write("test");
    keyring->input().close();

    auto* wait = spawn("gdbus",
                       {"wait", "--session", "--timeout", "60", "org.freedesktop.secrets"},
                       {.input = Stream::Null, .output = Stream::Null, .error = Stream::Null});
    if (!wait)
        return nullptr;
    if (wait->wait() != 0) {
        why = "gnome-keyring-daemon offered no Secret Service on its bus";
        return nullptr;
    }
    service->address_.emplace("DBUS_SESSION_BUS_ADDRESS", address);
    has_started_one = true;
    return service;
}

PrivateSecretService::~PrivateSecretService() {
    address_.reset();
    // Ended before their folder goes, into which the keyring still writes.
    for (auto& daemon : daemons_) {
        daemon.kill();
        daemon.wait();
    }
}

} // namespace zorv::test
