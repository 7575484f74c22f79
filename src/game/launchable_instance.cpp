/*
 * Gathers what a launch needs and bundles it into a `LaunchableInstance`. Both entry points settle
 * Java first and then test the classpath against that runtime; `check_launchable` stops there,
 * while `create_launchable_instance` goes on to the JAR, libraries, assets, resources and log
 * configuration. `classpath_of` serves the early test as well as the final string, so both follow
 * the same rules for choosing and joining entries.
 */
#include "game/launchable_instance.h"

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "game/classpath.h"
#include "game/file_locations.h"

namespace zorv::game {
namespace {

struct ProvidedJava {
    fs::path executable;
    std::uint16_t major_version = 0;
};

/// With the version that the runtime says it is, which decides how the classpath is given to it: a player's
/// own runtime need not be the one that the version asks for.
ProvidedJava provide_java(GameFiles& game_files, const LoadedVersion& version,
                          const JavaInstallationKind& kind, const Job& job, bool warn = true) {
    const auto wanted = version.meta->java_major_version();
    const auto java = game_files.get_java_installation(kind, wanted, version.depth, job);
    with_context("Java installation is invalid",
                 [&] { check_java_executable(java.path, game_files.system()); });
    auto executable = fs::absolute(java_executable_path(java.path, game_files.system()));
    const auto major = game_files.java_major_version(executable, job.stop);
    // Only warns, and the launch goes on. Java 8 for a version that asks for 17 gets the warning;
    // Java 21 does not, nor does a runtime whose version could not be told.
    if (warn && major && *major < wanted)
        job.output.show(
            TextKind::Warning,
            fmt::format("The Java runtime {:?} is Java {}, older than the Java {} that version {} "
                        "asks for, and the game may not start on it",
                        to_utf8(executable),
                        *major,
                        wanted,
                        version.id));
    // A runtime that does not tell its version is taken to have the one noted for its
    // installation.
    return {std::move(executable), major.value_or(java.major_version)};
}

// The argument of `value_or` is evaluated in any case, so the version's own JAR is asked for even
// when an override takes its place.
fs::path provide_game_jar(GameFiles& game_files, const LoadedVersion& version,
                          const LaunchModifications& modifications, const Job& job) {
    const auto jar = modifications.jar_path_override.value_or(game_files.get_game_jar(version, job));
    // An override is a path from the instance's set-up that nothing has fetched, so it may well
    // point at no file.
    if (!path_exists(jar))
        throw Error{"Game JAR does not exist"};
    return fs::absolute(jar);
}

// Choosing the libraries works out their paths without looking for the files, which lets this run
// before anything is downloaded.
std::string classpath_of(const GameFiles& game_files, const LoadedVersion& version,
                         const LaunchModifications& modifications, const fs::path& jar) {
    const auto libraries = with_context("Failed to extract classpath from game library list", [&] {
        return select_library_files(version.meta->libraries, game_files.paths(), game_files.system());
    });
    return join(build_classpath(libraries, modifications, jar), game_files.system().classpath_separator);
}

/// Spares the player the downloads of a game that could not be started.
void check_classpath(const GameFiles& game_files, const LoadedVersion& version,
                     const InstanceSettings& settings, std::uint16_t java_major) {
    // The JAR may not be there yet, so its path is worked out instead of being asked of
    // `get_game_jar`, which could fetch it.
    const auto jar =
        settings.modifications.jar_path_override.value_or(game_jar_path(game_files.paths(), version.id));
    // The path is made absolute as in the final classpath, since a relative one would be shorter
    // and give a false measure.
    check_classpath_fits(classpath_of(game_files, version, settings.modifications, fs::absolute(jar)),
                         settings.game_dir,
                         java_major,
                         game_files.system());
}

// Order matters: the folder and Java come first, since the classpath test needs both, and the
// large downloads start only once that test has passed.
LaunchableInstance load_instance(GameFiles& game_files, const LoadedVersion& version,
                                 InstanceSettings settings, const Job& job) {
    with_context("Failed to create instance directory", [&] { create_folders(settings.game_dir); });
    settings.game_dir = fs::absolute(settings.game_dir);
    auto java = provide_java(game_files, version, settings.options.java, job);
    check_classpath(game_files, version, settings, java.major_version);

    const auto jar = provide_game_jar(game_files, version, settings.modifications, job);
    with_context("Failed to load client assets and libraries",
                 [&] { game_files.load_client_assets_and_libraries(version, job); });
    game_files.place_resources(version, settings.game_dir, job);
    if (settings.options.use_log4j_config)
        game_files.get_log_config(version, job);

    // Has to come before the return, which moves `settings` away while this still reads its
    // modifications.
    auto classpath = classpath_of(game_files, version, settings.modifications, jar);
    return {
        std::move(settings), version, std::move(java.executable), std::move(classpath), java.major_version};
}

} // namespace

void check_launchable(GameFiles& game_files, const LoadedVersion& version, const InstanceSettings& settings,
                      const Job& job) {
    // The last argument turns off the warning about an old runtime, leaving it to the launch
    // itself.
    const auto java = provide_java(game_files, version, settings.options.java, job, false);
    auto absolute = settings;
    // Done on a copy, and without creating the folder: the caller's settings stay as they are,
    // while the test sees the same absolute path as a real launch.
    absolute.game_dir = fs::absolute(settings.game_dir);
    check_classpath(game_files, version, absolute, java.major_version);
}

LaunchableInstance create_launchable_instance(GameFiles& game_files, const LoadedVersion& version,
                                              InstanceSettings settings, const Job& job) {
    return with_context("Failed to initialize instance", [&] {
        return with_context("Failed to load instance",
                            [&] { return load_instance(game_files, version, std::move(settings), job); });
    });
}

} // namespace zorv::game
