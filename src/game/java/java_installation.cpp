/*
 * Turns a requested kind of Java and a major version into the path of a runtime, by searching the
 * system, fetching a vendor's build or asking a custom installer. install_java picks the way and
 * pairs the path with the version that was asked for. The functions after it take such a path and
 * find the executable in it.
 */
#include "game/java/java_installation.h"

#include "base/error.h"
#include "base/files.h"
#include "game/java/persistent_data.h"
#include "game/java/system_java.h"
#include "game/java/vendors.h"
#include "platform/console.h"

namespace zorv::game {
namespace {

fs::path install_automatically(std::uint16_t major_version, const InstallContext& context, const Job& job) {
    fs::path folder;
    // attempt hands back the failure instead of throwing it, so an empty result means that folder
    // was filled.
    const auto on_system = attempt([&] { folder = find_system_java(major_version, context.system); });
    if (!on_system)
        return folder;
    log_dropped_failure("Adoptium's runtime is fetched instead", *on_system);
    if (const auto fetched = attempt([&] { folder = update_adoptium_java(major_version, context, job); }))
        // Both reasons, since either one mended would do: a runtime installed, or the vendor reached. The
        // vendor's stays a chain, so that its sentence for the player is still told.
        throw fetched->under(on_system->one_line() + "; and Adoptium's could not be had")
            .under("Failed to automatically install Java");
    return folder;
}

fs::path install_custom(const std::string& kind, std::uint16_t major_version,
                        const CustomJavaInstaller* installer, const InstallContext& context, const Job& job) {
    if (context.updates.is_shallow()) {
        if (const auto java = find_installed_java(context.paths, kind, major_version)) {
            job.output.show(TextKind::Simple, "Using existing Java installation", MessageLevel::Debug);
            return java->path;
        }
    }
    // Comes after the look at the record, so a runtime that was installed earlier is still found
    // when there is no installer. Otherwise the kind's own text is the path.
    if (installer == nullptr)
        return to_path(kind);

    platform::write_standard_output("Install func available\n");
    const auto java = with_context("Custom Java install failed", [&] {
        return installer->install(kind, major_version, context.updates.depth, job.stop);
    });
    if (!java)
        return to_path(kind);
    // Recorded only once the installer has returned, because recording may remove the runtime that
    // this one replaces.
    with_context("Failed to update persistent Java version",
                 [&] { record_installed_java(context.paths, kind, major_version, *java); });
    return java->path;
}

} // namespace

JavaInstallation install_java(const JavaInstallationKind& kind, std::uint16_t major_version,
                              const CustomJavaInstaller* custom_installer, const InstallContext& context,
                              const Job& job) {
    const auto provide = [&] {
        switch (kind.source) {
            using enum JavaInstallationKind::Source;
        case Auto: return install_automatically(major_version, context, job);
        case System: return find_system_java(major_version, context.system);
        case Adoptium: return update_adoptium_java(major_version, context, job);
        case Zulu: return install_zulu_java(major_version, context, job);
        case Custom: break;
        }
        return install_custom(kind.custom, major_version, custom_installer, context, job);
    };

    const ProcessScope process{job.output};
    job.output.show(TextKind::StartProcess, msg::StartCheckingJavaUpdates);
    // The work happens in provide(), so a failure there leaves before the success message is
    // shown.
    JavaInstallation installation{provide(), major_version};
    job.output.show(TextKind::Success, msg::JavaUpdated);
    return installation;
}

fs::path java_executable_path(const fs::path& installation, const platform::System& system) {
    const auto name = to_path(fmt::format("java{}", system.executable_suffix));
    // Where the executable has no suffix, "java" is as likely to be the name of the installation's folder.
    if (auto in_bin = installation / "bin" / name; path_exists(in_bin))
        return in_bin;
    // Without a suffix, /usr/bin/java has no bin/java beneath it and is taken for the executable
    // itself, while a folder /opt/java that holds bin/java was answered above. Any other folder
    // gets the name appended.
    return installation.filename() == name ? installation : installation / name;
}

void check_java_executable(const fs::path& installation, const platform::System& system) {
    const auto executable = java_executable_path(installation, system);
    // A folder named java without bin/java comes back as its own executable and does exist, so
    // only the folder test rejects it.
    if (!path_exists(executable) || fs::is_directory(executable))
        fail("Java executable (path {:?}) does not exist or is a folder", to_utf8(executable));
}

} // namespace zorv::game
