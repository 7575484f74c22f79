/*
 * Signs the player in, turns the instance into a command and spawns the game so that it outlives
 * the launcher. `run_launch_routine` fixes the order: the sign-in yields the player whose values
 * go into the command, the command is then fitted to its classpath, and cancellation is looked at
 * before the streams are made and the process spawned. `PendingStreams` holds the standard streams
 * until the spawn has worked, and the returned `GameProcess` carries the paths of their files on.
 * Each stage adds its own context to an error on its way out.
 */
#include "game/launch_game.h"

#include "auth/account_manager.h"
#include "base/digest.h"
#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "game/classpath.h"
#include "game/launch_command.h"

namespace zorv::game {
namespace {

// Reads the account after authentication, not before, so that the player gets the name and token
// which that step left in it.
Player sign_in(auth::AccountManager& accounts, const GameFiles& game_files, bool offline,
               auth::SignInPrompts& prompts, const Job& job) {
    {
        const ProcessScope process{job.output};
        job.output.show(TextKind::StartProcess, msg::StartAuthenticating);
        with_context("Failed to ensure authentication", [&] {
            accounts.authenticate_chosen_account(
                game_files.paths(), game_files.client(), offline, prompts, job);
        });
        job.output.show(TextKind::Success, msg::Authenticated);
    }
    const auto* const account = accounts.get_chosen_account();
    // `account` is dereferenced below, so having none chosen has to end here as an error of its
    // own.
    if (account == nullptr)
        throw Error{"No account chosen"}.under("Failed to generate side-specific launch properties");
    // An account that is not Microsoft's becomes `legacy` and gets no `xuid`, even if it has a
    // value stored.
    return {.user_type = account->is_microsoft() ? "msa" : "legacy",
            .name = account->username,
            .uuid = account->uuid,
            .access_token = account->access_token,
            .xuid = account->is_microsoft() ? account->xbox_uid : std::nullopt};
}

// Everything here is at debug level. The token may turn up in any part of the command, so the
// program, arguments, environment values and directory all pass through `masked`; the names of
// environment variables are shown as they are.
void log_command(const platform::Command& command, const Player& player, LauncherOutput& output) {
    using Contents = MessageContents;
    const auto token = player.access_token.value_or("");
    const auto masked = [&](const std::string& text) {
        // With the token `abc`, `--token=abc` is logged as `--token=***`. A missing token gives an
        // empty search text, which matches nothing meaningful, so the text is then left as it is.
        return Contents::simple(token.empty() ? text : replace_all(text, token, "***"));
    };

    output.display_debug(Contents::property("Launch command", masked(command.program)));
    output.show(TextKind::Header, "Launch command arguments", MessageLevel::Debug);
    for (const auto& argument : command.arguments)
        output.display_debug(Contents::list_item(masked(argument)));
    output.show(TextKind::Header, "Launch command environment", MessageLevel::Debug);
    for (const auto& [name, value] : command.environment)
        output.display_debug(Contents::list_item(Contents::property(name, masked(value))));
    output.display_debug(Contents::property("Launch command directory", masked(to_utf8(command.directory))));
}

/// One file for each classpath, so that games launched at once each find their own.
FittedCommand fit_launch_command(platform::Command command, const LaunchableInstance& instance,
                                 const GameFiles& game_files) {
    // Sixteen of the digest's 64 hex digits make the name, so the same classpath leads to the same
    // file at every launch.
    const auto file = game_files.paths().internal / "classpaths" /
                      (hex_digest(DigestKind::Sha256, instance.classpath).substr(0, 16) + ".txt");
    // `fit_classpath` is told the path before there is a file at it. The file is written below,
    // and only when the fitted command comes with contents for one; that has to happen before the
    // game is spawned.
    auto fitted = with_context("Failed to create process launch command", [&] {
        return fit_classpath(
            std::move(command), instance.classpath, instance.java_major, file, game_files.system());
    });
    if (fitted.argument_file)
        with_context("Failed to write the classpath's argument file", [&] {
            create_folders(file.parent_path());
            write_file(file, *fitted.argument_file);
        });
    return fitted;
}

/// The standard streams of a game about to start. Unless it does start, their files are removed again.
class PendingStreams {
public:
    explicit PendingStreams(const fs::path& folder)
        : files_{StdioFiles::named_now(folder)},
          output_{with_context("Failed to open stdout",
                               [&] {
                                   return platform::File{files_.stdout_path, platform::OpenMode::CreateNew};
                               })},
          input_{files_.stdin_path} {
        write_file(files_.stdin_path, "");
    }

    // `options` points at the members, so this object has to live until the child has been
    // spawned. The paths are copied into the result, which stays usable after this object is gone.
    GameProcess spawn(const platform::Command& command) const {
        // Both streams into one file, in the order written: a JVM that cannot start says why only on its
        // standard error, which a launcher started from a menu has nowhere to show.
        const platform::SpawnOptions options{.input = &input_,
                                             .output = &output_,
                                             .error = &output_,
                                             .lifetime = platform::Lifetime::Detached};
        try {
            return {platform::Child::spawn(command, options), files_};
        } catch (const std::exception&) {
            // Removing the files can fail as well. Swallowing that failure here keeps it from
            // replacing the one that stopped the spawn, which is still the current exception on
            // the next step.
            ignore_failure("the failure to spawn the game is what the player needs to see",
                           [&] { files_.remove(); });
            throw Error::current().under("Failed to spawn child process");
        }
    }

private:
    // Has to stay the first member: members are initialised in the order of their declaration, and
    // the other two take their paths from this one.
    StdioFiles files_;
    platform::File output_;
    platform::InputPipe input_;
};

// Sign-in comes first because it can fail or need the player's answer, and because the command
// cannot be built without its result.
GameProcess run_launch_routine(const GameFiles& game_files, const LaunchableInstance& instance,
                               auth::AccountManager& accounts, bool offline, auth::SignInPrompts& prompts,
                               const Job& job) {
    const auto player = sign_in(accounts, game_files, offline, prompts, job);
    const auto fitted = fit_launch_command(
        build_launch_command(instance, player, game_files.paths(), game_files.system(), job.output),
        instance,
        game_files);
    // Refers into `fitted`, which therefore has to stay alive until the spawn.
    const auto& command = fitted.command;
    // The last look at `job.stop`: a cancellation seen here leaves no stream files and no process
    // behind, and one that comes later no longer holds the launch up.
    throw_if_cancelled(job.stop);
    {
        const ProcessScope process{job.output};
        job.output.show(TextKind::Success, msg::Launching);
    }
    log_command(command, player, job.output);

    return with_context("Failed to launch game process", [&] {
        // Trouble with the stream files is reported as a failure to create the command, while
        // `spawn` names its own failure; both end up under "Failed to launch game process".
        const auto streams = with_context("Failed to create process launch command",
                                          [&] { return PendingStreams{game_files.paths().stdio}; });
        return streams.spawn(command);
    });
}

} // namespace

GameProcess launch_game(const GameFiles& game_files, const LaunchableInstance& instance,
                        auth::AccountManager& accounts, bool offline, auth::SignInPrompts& prompts,
                        const Job& job) {
    return with_context("Failed to launch core instance", [&] {
        return with_context("Failed to run launch routine", [&] {
            return run_launch_routine(game_files, instance, accounts, offline, prompts, job);
        });
    });
}

} // namespace zorv::game
