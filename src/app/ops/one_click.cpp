/*
 * Makes a Minecraft version ready to play, or only a Java of a given major version. The install
 * needs its order: the metadata tells which Java to prepare and which files to load, and the game
 * files come last. Both operations share the Java step, which prefers the system's and falls back
 * to Azul Zulu. In the install, a step that fails ends the run with an error that names the step.
 */
#include "app/ops/one_click.h"

#include "app/context.h"
#include "game/version_files.h"

#include <algorithm>

namespace zorv::app {
namespace {

// Finding the system Java and checking it are both mere attempts, so a failure of either becomes a
// message and leads on to the download. The downloaded runtime has no further fallback, and its
// failure is thrown. For example, a system Java 21 that is found but fails its check gives a
// warning, then Zulu 21 is obtained and checked too.
void prepare_java(game::GameFiles& game_files, std::uint16_t major, const Job& job) {
    using Source = game::JavaInstallationKind::Source;
    const auto obtain = [&](Source source) {
        return game_files.get_java_installation({source}, major, UpdateDepth::Full, job);
    };

    game::JavaInstallation java;
    if (const auto missing = attempt([&] { java = obtain(Source::System); })) {
        job.output.show(TextKind::Notice,
                        fmt::format("No usable system Java {} found ({}); downloading Azul Zulu",
                                    major,
                                    missing->message()));
    } else if (const auto unusable = attempt([&] { game::check_java_executable(java.path); })) {
        job.output.show(
            TextKind::Warning,
            fmt::format("The system Java {} installation is not usable ({}); falling back to Azul Zulu",
                        major,
                        unusable->message()));
    } else {
        job.output.show(TextKind::Success, fmt::format("System Java {} is ready", major));
        return;
    }

    java = with_context(fmt::format("Could not download the Azul Zulu Java {} runtime", major),
                        [&] { return obtain(Source::Zulu); });
    with_context(fmt::format("The Azul Zulu Java {} runtime failed its check", major),
                 [&] { game::check_java_executable(java.path); });
    job.output.show(TextKind::Success, fmt::format("Azul Zulu Java {} is ready", major));
}

} // namespace

void OneClickInstallVersion::run(Context& context) const {
    const auto& job = context.job;
    // The result is dropped; loading it here makes an unreadable configuration fail under its own
    // message.
    with_context("Could not read the launcher configuration", [&] { context.load_config(); });
    auto game_files =
        with_context("Could not start the game core", [&] { return context.setup_game_files(); });

    // At full depth, since this also repairs: a damaged file must not pass for installed.
    const auto loaded = with_context("Could not obtain the metadata for Minecraft " + version, [&] {
        return game_files.get_version_info({.id = version}, UpdateDepth::Full, job);
    });
    prepare_java(game_files, loaded.meta->java_major_version(), job);
    // The JAR, the libraries and the assets come in one batch, so what failed is told by the failure.
    try {
        game_files.load_client_assets_and_libraries(loaded, job);
    } catch (const std::exception&) {
        const auto failure = Error::current();
        // The jar's failure is told by its fixed text standing anywhere in the chain of causes;
        // whatever lacks it is put down to assets and libraries.
        const bool jar = std::ranges::find(failure.chain(), game::game_jar_failure) != failure.chain().end();
        throw failure.under((jar ? "Could not download the game jar for "
                                 : "Could not prepare the assets and libraries for ") +
                            version);
    }
    job.output.show(TextKind::Success, fmt::format("Minecraft {} is ready to play", version));
}

void EnsureJava::run(Context& context) const {
    auto game_files = context.setup_game_files();
    prepare_java(game_files, major_version, context.job);
}

} // namespace zorv::app
