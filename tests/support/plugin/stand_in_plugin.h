#pragma once

#include "base/json/value.h"
#include "common/paths.h"

#include <string>
#include <string_view>
#include <vector>

namespace zorv::test {

/// What a stand-in plugin's program does on a hook, step by step, the same on every system:
///
///     Steps{}.write("seen", "${argument}").await("../other/seen").result("null")
class Steps {
public:
    /// Replaces a file of the plugin's folder with `text`, in which "${argument}" is the hook's argument
    /// and any other "${NAME}" that environment variable.
    Steps& write(std::string_view file, std::string_view text);
    /// Waits until a file of the plugin's folder exists, or the folder is gone.
    Steps& await(std::string_view file);
    Steps& action(std::string_view json);
    Steps& result(std::string_view json);
    /// Waits for a line of the plugin's input, or its end.
    Steps& read_line();

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

/// An enabled plugin in a profile's plugins folder, for the next `PluginManager::reload` to find. Every
/// change is written at once, and all JSON is given as text:
///
///     StandInPlugin plugin{profile.paths(), "fabric"};
///     plugin.constant("add_supported_loaders", R"(["fabric"])")
///         .recording("on_instance_setup", R"({"jvm_args": ["-Dfabric"]})")
///         .script("on_instance_stop", R"(touch "$dir/stopped"; result null)");
class StandInPlugin {
public:
    StandInPlugin(const Paths& paths, const std::string& id);

    const fs::path& folder() const { return folder_; }

    StandInPlugin& constant(std::string_view hook, std::string_view answer);

    /// Runs `body` in `sh`, where `$argument` is the hook's argument, `$dir` the plugin's folder,
    /// `action JSON` writes an action, `result JSON` sets the result, and `await FILE` waits for a file.
    StandInPlugin& script(std::string_view hook, std::string_view body);

    /// Answers with a program built for this system that takes these steps.
    StandInPlugin& steps(std::string_view hook, const Steps& steps);

    /// Answers like `constant`, but as a program that keeps its arguments for `calls`: a script of `sh`, or
    /// where there is none, a program built for this system.
    StandInPlugin& recording(std::string_view hook, std::string_view answer = "null");
    std::vector<json::Value> calls(std::string_view hook) const;

    /// Answers `on_instance_setup` with `arguments` for the game, as a program built for this system that its
    /// handler gives them to, started as it is or, `through_script`, by a `.cmd` on Windows and `sh` on
    /// Linux.
    StandInPlugin& arguments_to_game(const std::vector<std::string>& arguments, bool through_script);

    /// Answers with an error of this text.
    StandInPlugin& failing(std::string_view hook, std::string_view error);

    /// Any declaration of a handler.
    StandInPlugin& handler(std::string_view hook, std::string_view declaration);
    /// Sets a key of a declared handler, such as "priority" or "subscriptions".
    StandInPlugin& handler_key(std::string_view hook, std::string_view key, std::string_view value);
    /// Sets a key of the manifest, which starts with raw transfer and protocol version 3.
    StandInPlugin& manifest_key(std::string_view key, std::string_view value);
    StandInPlugin& file(std::string_view name, std::string_view contents);

private:
    StandInPlugin& save();
    /// Puts the program of `arguments_to_game` in the folder, and gives its path for a manifest.
    std::string copy_program() const;

    fs::path folder_;
    json::Value manifest_;
};

} // namespace zorv::test
