#pragma once

#include "common/job.h"
#include "game/install_context.h"
#include "game/java/kind.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorv::game {

struct JavaInstallation {
    /// The runtime's folder or, if the player named that, its executable.
    fs::path path;
    /// The version that was asked for; the runtime is not questioned.
    std::uint16_t major_version = 0;
};

/// A runtime that was installed for us.
struct InstalledJava {
    fs::path path;
    std::string version;
};

/// Installs the kinds of Java that `GameFiles` does not know.
class CustomJavaInstaller {
public:
    virtual ~CustomJavaInstaller() = default;

    /// Nothing when nobody knows the kind, which is then taken for a path.
    virtual std::optional<InstalledJava> install(std::string_view kind, std::uint16_t major_version,
                                                 UpdateDepth depth, const std::stop_token& stop) const = 0;
};

/// Finds or installs a runtime. `custom_installer` may be null.
JavaInstallation install_java(const JavaInstallationKind& kind, std::uint16_t major_version,
                              const CustomJavaInstaller* custom_installer, const InstallContext& context,
                              const Job& job);

/// Where the executable of an installation is, or ought to be.
fs::path java_executable_path(const fs::path& installation,
                              const platform::System& system = platform::host_system());

/// Fails unless the executable is there.
void check_java_executable(const fs::path& installation,
                           const platform::System& system = platform::host_system());

} // namespace zorv::game
