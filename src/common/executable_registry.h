#pragma once

#include "base/safe_paths.h"

#include <optional>
#include <string>
#include <vector>

namespace zorv {

/// A launcher program that has run against this data folder.
struct ZorvExecutable {
    std::string path{};
    /// "gui", "cli", or the name of some other kind of client.
    std::string client_id{};

    bool is_cli() const { return client_id == "cli"; }
    /// The arguments that, followed by an instance id, make this program launch the instance.
    std::vector<std::string> launch_arguments() const;

    bool operator==(const ZorvExecutable&) const = default;
};

/// `zorv_executables.json`: lets scripts and plugins find a launcher, wherever it is installed.
struct ExecutableRegistry {
    std::vector<ZorvExecutable> entries{};

    /// Reads the registry in the internal folder; empty when there is none.
    static ExecutableRegistry open(const fs::path& internal);

    /// An entry whose program still exists: a command-line client if there is one, else the latest.
    std::optional<ZorvExecutable> pick_launcher() const;
};

/// Records `program` as a windowed client and points the launch script beside the registry at the
/// best known launcher. An invalid registry is an error, and stays as it is.
void register_executable(const fs::path& internal, const fs::path& program,
                         const platform::System& system = platform::host_system());

} // namespace zorv
