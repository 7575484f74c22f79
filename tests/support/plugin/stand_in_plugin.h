#pragma once

#include "base/json/value.h"
#include "common/paths.h"

#include <string>
#include <string_view>
#include <vector>

namespace zorv::test {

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

    /// Carries out `steps`, one a line, in a program built for this system. Each is a word and what follows
    /// it, in which `$hook` is the hook's name, `$argument` its argument, `$arguments` all that the program
    /// was given, `$answer` the line last read, `$pid` the program's id and `${NAME}` a variable of its
    /// environment; files are named relative to the program's folder, which here is the plugin's:
    ///
    ///     action JSON          writes an action            result JSON        sets the result
    ///     print TEXT           writes TEXT as it is        show FILE          writes the file
    ///     read                 reads a line, or null where the input has ended, into `$answer`
    ///     count-lines N        reads up to N lines, and puts how many into `$answer`
    ///     keep-input FILE      copies the rest of the input to the file
    ///     close-input          closes the input
    ///     echo-commands        answers each worker command with its payload, until the input ends
    ///     write FILE TEXT      writes (or `append`s) TEXT to the file; empty when it is left out
    ///     write-environment FILE PREFIX
    ///                          appends NAME=value for each variable whose name starts with PREFIX
    ///     await FILE           waits until the file is there, or the program's folder is not
    ///     exit CODE            ends with that code         kill               ends by force
    ///     repeat N STEP        carries out STEP N times
    ///
    /// In `print`, `write` and `append`, `\n`, `\r`, `\\` and `\xHH` stand for what they do in C.
    StandInPlugin& steps(std::string_view hook, std::string_view steps);

    /// Answers like `constant`, but as a program that keeps its arguments for `calls`: a script of `sh`, or
    /// where there is none, a program built for this system.
    StandInPlugin& recording(std::string_view hook, std::string_view answer = "null");
    std::vector<json::Value> calls(std::string_view hook) const;

    /// Answers `on_instance_setup` with `arguments` for the game, as a program built for this system that its
    /// handler gives them to, started as it is or, `through_script`, by a `.cmd` on Windows and `sh` on
    /// Linux.
    StandInPlugin& arguments_to_game(const std::vector<std::string>& arguments, bool through_script);

    /// Answers with an error of this text, as a program built for this system.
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
    /// Puts the program of `steps`, `recording` and `arguments_to_game` in the folder, and gives its path for
    /// a manifest.
    std::string copy_program() const;

    fs::path folder_;
    json::Value manifest_;
};

/// The program of `StandInPlugin::steps`, for plugins that tests put together themselves. It reads the files
/// of its steps and answers from its own folder.
fs::path stand_in_plugin_program();

} // namespace zorv::test
