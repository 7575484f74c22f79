/*
 * Builds the command that starts the game from the player's own arguments, the version's templates
 * and any wrapper programs. Templates are first chosen by rules, then have their placeholders
 * filled in, and the JVM's part is closed with the main class. JVM and game arguments stay in
 * separate lists until build_launch_command joins them, because Java hands everything after the
 * class name to the game. Wrappers come last, as they take the finished command as their
 * arguments.
 */
#include "game/launch_command.h"

#include "base/error.h"
#include "base/lists.h"
#include "base/overloaded.h"
#include "base/text.h"
#include "common/runtime_config.h"
#include "game/classpath.h"
#include "game/file_locations.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>

namespace zorv::game {
namespace {

using Texts = std::vector<std::string>;

/// By their names, such as "${classpath}". One without a value empties the argument that it is in.
using Values = std::map<std::string_view, std::optional<std::string>>;

// Inclusive: this version still gets the legacy arguments, and later ones rely on the Quick Play
// placeholders.
constexpr std::string_view last_version_without_quick_play = "23w13a";

// For a kind that was not chosen the value is an empty text, which still counts as a value: the
// placeholder vanishes but the rest of its argument stays. With a port, "host" and 25565 give
// "host:25565".
std::string quick_play_value(const QuickPlay& quick_play, QuickPlay::Kind kind) {
    if (quick_play.kind != kind)
        return {};
    return quick_play.port ? fmt::format("{}:{}", quick_play.target, *quick_play.port) : quick_play.target;
}

// Needs both the token and the UUID; with either missing, an argument that uses the session is
// emptied rather than sent half filled.
std::optional<std::string> session_of(const Player& player) {
    if (!player.access_token || !player.uuid)
        return std::nullopt;
    return fmt::format("token:{}:{}", *player.access_token, *player.uuid);
}

// The keys are views of string literals, which live as long as the program, so the map can be
// returned.
Values placeholder_values(const LaunchableInstance& instance, const Player& player, const Paths& paths) {
    using enum QuickPlay::Kind;
    const auto& options = instance.settings.options;
    const auto& version = instance.version.id;
    Values values{
        {"${launcher_name}", runtime_config().launcher.name},
        {"${launcher_version}", runtime_config().launcher.version},
        {"${classpath}", instance.classpath},
        {"${natives_directory}", to_utf8(natives_dir(paths, version))},
        {"${version_name}", version},
        {"${version_type}", "Zorv Launcher"},
        {"${game_directory}", to_utf8(instance.settings.game_dir)},
        {"${assets_root}", to_utf8(paths.assets)},
        {"${assets_index_name}", version},
        {"${game_assets}", to_utf8(legacy_assets_dir(paths))},
        {"${clientid}", "Zorv Launcher"},
        {"${user_properties}", "{}"},
        {"${quickPlayPath}", "quickPlay/log.json"},
        {"${quickPlaySingleplayer}", quick_play_value(options.quick_play, World)},
        {"${quickPlayMultiplayer}", quick_play_value(options.quick_play, Server)},
        {"${quickPlayRealms}", quick_play_value(options.quick_play, Realm)},
        {"${user_type}", player.user_type},
        {"${auth_player_name}", player.name},
        {"${auth_uuid}", player.uuid},
        {"${auth_access_token}", player.access_token},
        {"${auth_session}", session_of(player)},
        {"${auth_xuid}", player.xuid},
    };
    // Without a resolution these names are absent from the map, not valueless, so an argument that
    // holds them keeps them as plain text.
    if (options.resolution) {
        values["${resolution_width}"] = std::to_string(options.resolution->width);
        values["${resolution_height}"] = std::to_string(options.resolution->height);
    }
    return values;
}

/// In one pass: a server's address that holds "${auth_access_token}" must not be sent the token.
std::string substitute_placeholders(std::string_view text, const Values& values) {
    std::string result;
    while (!text.empty()) {
        // Without a "}" the sum npos + 1 wraps to 0, and the empty key is not found. An unclosed
        // or unknown placeholder is thus copied one character at a time.
        const auto known =
            text.starts_with("${") ? values.find(text.substr(0, text.find('}') + 1)) : values.end();
        if (known == values.end()) {
            result += text.front();
            text.remove_prefix(1);
        } else if (const auto& [name, value] = *known; value) {
            result += *value;
            text.remove_prefix(name.size());
        } else {
            // Drops what was already copied too: "--xuid=${auth_xuid}" becomes empty when there is
            // no xuid. The caller keeps the empty argument in its list, so the others hold their
            // places.
            return {};
        }
    }
    return result;
}

/// The templates of the items that apply to this launch.
Texts applicable(std::span<const ArgumentItem> items, const LaunchOptions& launch,
                 const platform::System& system) {
    // Keeps the order of the items, since an option and its value may be neighbouring entries.
    Texts templates;
    const auto add_plain = [&](const std::string& plain) { templates.push_back(plain); };
    const auto add_conditional = [&](const ConditionalArguments& item) {
        if (rule_os_matches(item.rules, system) && std::ranges::all_of(item.rules, [&](const Rule& rule) {
                return rule_features_met(rule, launch);
            }))
            append(templates, item.value);
    };
    for (const auto& item : items)
        std::visit(Overloaded{add_plain, add_conditional}, item);
    return templates;
}

// The default `jvm` list ends with the main class, so nothing meant for the JVM may be appended to
// it after that.
struct ArgumentLists {
    Texts jvm;
    Texts game;
};

ArgumentLists argument_templates(const LaunchableInstance& instance, const platform::System& system) {
    const auto from_lists = [&](const NewArguments& lists) {
        const auto& options = instance.settings.options;
        return ArgumentLists{applicable(lists.jvm, options, system), applicable(lists.game, options, system)};
    };
    const auto from_line = [](const std::string& line) {
        // The line is split before its placeholders are filled in, so a game folder with spaces in
        // its path remains one argument. Such a line holds game arguments only, hence the JVM's
        // are supplied here.
        const auto pieces = split(line, " ");
        return ArgumentLists{.jvm = {"-Djava.library.path=${natives_directory}", "-cp", "${classpath}"},
                             .game = Texts(pieces.begin(), pieces.end())};
    };
    return std::visit(Overloaded{from_lists, from_line}, instance.version.meta->arguments);
}

/// What the version asks for, and after the JVM's arguments the class to run.
ArgumentLists default_arguments(const LaunchableInstance& instance, const Player& player, const Paths& paths,
                                const platform::System& system) {
    const auto& meta = *instance.version.meta;
    std::optional<std::string> logging;
    if (instance.settings.options.use_log4j_config && meta.logging) {
        const auto path = with_context("Failed to generate side-specific launch properties", [&] {
            return text_for_java(log_config_path(paths, instance.version.id),
                                 "Failed to convert logging path to a string");
        });
        // "${path}" is not among the general placeholders, so it is filled in separately.
        logging = replace_all(meta.logging->client.argument, "${path}", path);
    }
    const auto values = placeholder_values(instance, player, paths);
    auto lists = argument_templates(instance, system);
    for (auto* list : {&lists.jvm, &lists.game})
        for (auto& argument : *list)
            argument = substitute_placeholders(argument, values);
    // Added after the substitution, so that a path is not itself searched for placeholders.
    if (logging)
        lists.jvm.insert(lists.jvm.begin(), *std::move(logging));
    lists.jvm.push_back(instance.settings.modifications.main_class_override.value_or(meta.main_class));
    return lists;
}

/// Versions from before Quick Play can still join a server.
Texts legacy_quick_play_arguments(const QuickPlay& quick_play, LauncherOutput& output) {
    using enum QuickPlay::Kind;
    // A server "host" with port 25565 gives "--server host --port 25565". Worlds and realms add
    // nothing but a debug message, and None adds nothing at all.
    if (quick_play.kind == Server) {
        Texts arguments{"--server", quick_play.target};
        if (quick_play.port)
            append(arguments, Texts{"--port", std::to_string(*quick_play.port)});
        return arguments;
    }
    if (quick_play.kind != None)
        output.show(TextKind::Warning,
                    fmt::format("{} Quick Play has no effect before 23w14a (1.20)",
                                quick_play.kind == World ? "World" : "Realm"),
                    MessageLevel::Debug);
    return {};
}

ArgumentLists user_arguments(const LaunchableInstance& instance, LauncherOutput& output) {
    // Binds by position, so the names must follow the order of the fields in the settings.
    const auto& [game_dir, options, modifications] = instance.settings;
    ArgumentLists lists{options.jvm_args, options.game_args};
    append(lists.jvm, modifications.jvm_args);
    append(lists.game, modifications.game_args);
    if (options.min_memory)
        lists.jvm.push_back(options.min_memory->jvm_argument(MemoryNum::Bound::Minimum));
    if (options.max_memory)
        lists.jvm.push_back(options.max_memory->jvm_argument(MemoryNum::Bound::Maximum));
    // These go with the player's arguments, not the defaults, so they are kept even when the
    // default arguments are excluded.
    if (instance.version.versions->is_at_most(instance.version.id, last_version_without_quick_play))
        append(lists.game, legacy_quick_play_arguments(options.quick_play, output));
    return lists;
}

/// The oldest versions take the player's name and session by position, so nothing may come before those.
Texts take_positional(Texts& game_arguments, const ClientMeta& meta) {
    if (!std::holds_alternative<std::string>(meta.arguments))
        return {};
    // For "Name token --gameDir x" the first two are taken out and the rest stays. If no argument
    // starts with "--", all of them are positional.
    const auto first_option =
        std::ranges::find_if(game_arguments, [](const auto& argument) { return argument.starts_with("--"); });
    // Copied before the erase, which invalidates the iterators.
    Texts positional(game_arguments.begin(), first_option);
    game_arguments.erase(game_arguments.begin(), first_option);
    return positional;
}

void wrap(platform::Command& command, const WrapperCommand& wrapper) {
    auto& arguments = command.arguments;
    // The old program becomes the first argument, and the wrapper's own arguments then go in front
    // of it: "java -cp x" wrapped in "nice -n 5" gives "nice -n 5 java -cp x". Swapping the two
    // inserts would put the old program ahead of the wrapper's arguments.
    arguments.insert(arguments.begin(), std::exchange(command.program, wrapper.cmd));
    arguments.insert(arguments.begin(), wrapper.args.begin(), wrapper.args.end());
}

} // namespace

platform::Command build_launch_command(const LaunchableInstance& instance, const Player& player,
                                       const Paths& paths, const platform::System& system,
                                       LauncherOutput& output) {
    const auto& [game_dir, options, modifications] = instance.settings;
    const auto user = user_arguments(instance, output);
    // With the defaults excluded there is no main class or classpath either, so the player's
    // arguments have to supply them.
    auto defaults = modifications.exclude_default_args ? ArgumentLists{}
                                                       : default_arguments(instance, player, paths, system);
    const auto positional = take_positional(defaults.game, *instance.version.meta);

    platform::Command command{
        .program = to_utf8(instance.java_executable), .environment = options.env, .directory = game_dir};
    // The order matters: the player's JVM arguments must precede the main class that ends
    // defaults.jvm, and the positional ones must directly follow it, ahead of the player's game
    // arguments.
    for (const auto& list : {user.jvm, defaults.jvm, positional, user.game, defaults.game})
        append(command.arguments, list);

    // Each wrapper encloses what is there already, so the one from the options sits closest to
    // Java and the last of the modifications is the program that is started.
    if (options.wrapper)
        wrap(command, *options.wrapper);
    for (const auto& wrapper : modifications.wrappers)
        wrap(command, wrapper);
    return command;
}

} // namespace zorv::game
