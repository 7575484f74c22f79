// An executable plugin's program, built for the system under test, so that no shell is needed to stand in for
// a plugin. Beside a file <hook>.answer it keeps each argument in <hook>.calls and answers with that file's
// JSON. Beside a file <hook>.steps it carries out those steps, one a line (see stand_in_plugin.h). Without
// either it answers `on_instance_setup` by handing the game the arguments that its handler gave it, so that a
// launch shows how they arrived.

#include "platform/console.h"
#include "platform/environment.h"
#include "platform/process_table.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace zorv::platform;

/// As a JSON string.
std::string as_json(std::string_view text) {
    std::string json = "\"";
    for (const char character : text) {
        if (character == '"' || character == '\\')
            json += '\\';
        if (static_cast<unsigned char>(character) < 0x20) {
            constexpr std::string_view digits = "0123456789abcdef";
            json += "\\u00";
            json += digits[character >> 4];
            json += digits[character & 15];
        } else {
            json += character;
        }
    }
    return json + '"';
}

std::string read_whole(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream{file, std::ios::binary}.rdbuf();
    return text.str();
}

/// What the steps of one call run with.
struct Run {
    fs::path folder;
    std::string hook;
    std::string argument;
    /// All that it was given, each after a blank.
    std::string arguments;
    /// The last line read.
    std::string answer;
};

/// The line without its end, or nothing where the input has ended.
std::optional<std::string> read_line() {
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    if (line.ends_with('\r'))
        line.pop_back();
    return line;
}

/// `$arguments`, `$argument`, `$answer`, `$hook`, `$pid` and each `${NAME}`, the variable of the environment,
/// replaced and, `with_escapes`, `\n`, `\r`, `\\` and `\xHH` read as C reads them. JSON keeps its own
/// escapes.
std::string expand(std::string_view text, const Run& run, bool with_escapes = false) {
    // Longest first, where one name starts another.
    const std::pair<std::string_view, std::string> variables[]{
        {"$arguments", run.arguments},
        {"$argument", run.argument},
        {"$answer", run.answer},
        {"$hook", run.hook},
        {"$pid", std::to_string(current_process_id())},
    };
    std::string expanded;
    for (std::size_t at = 0; at < text.size();) {
        if (with_escapes && text[at] == '\\' && at + 1 < text.size()) {
            const char next = text[at + 1];
            if (next == 'x' && at + 3 < text.size()) {
                expanded += static_cast<char>(std::stoi(std::string{text.substr(at + 2, 2)}, nullptr, 16));
                at += 4;
            } else {
                expanded += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
                at += 2;
            }
            continue;
        }
        if (const auto end = text.find('}', at);
            text.substr(at).starts_with("${") && end != std::string_view::npos) {
            expanded += environment_variable(std::string{text.substr(at + 2, end - at - 2)}).value_or("");
            at = end + 1;
            continue;
        }
        const auto variable = std::ranges::find_if(
            variables, [&](const auto& entry) { return text.substr(at).starts_with(entry.first); });
        if (variable != std::end(variables)) {
            expanded += variable->second;
            at += variable->first.size();
        } else {
            expanded += text[at++];
        }
    }
    return expanded;
}

/// Answers each command of the launcher with its payload, as a worker that echoes.
void echo_commands() {
    static const std::regex command{R"re(^\{"command":([^,]*,)"payload")re"};
    while (const auto line = read_line())
        if (std::smatch found; std::regex_search(*line, found, command))
            write_standard_output("%_{\"set_command_result\":" + found[1].str() + "\"result\"" +
                                  found.suffix().str() + "\n");
}

/// One line of a `.steps` file.
void carry_out(const std::string& step, Run& run) {
    const auto space = step.find(' ');
    const auto verb = step.substr(0, space);
    const auto rest = space == std::string::npos ? std::string{} : step.substr(space + 1);
    // The first word of the rest, for the steps that name a file, and what follows it.
    const auto file_end = rest.find(' ');
    const auto file = run.folder / to_path(rest.substr(0, file_end));
    const auto text =
        file_end == std::string::npos ? std::string{} : expand(rest.substr(file_end + 1), run, true);

    if (verb == "action") {
        write_standard_output("%_" + expand(rest, run) + "\n");
    } else if (verb == "result") {
        write_standard_output("%_{\"set_result\":" + expand(rest, run) + "}\n");
    } else if (verb == "print") {
        write_standard_output(expand(rest, run, true));
    } else if (verb == "show") {
        write_standard_output(read_whole(file));
    } else if (verb == "read") {
        run.answer = read_line().value_or("null");
    } else if (verb == "count-lines") {
        int count = 0;
        for (const int most = std::stoi(rest); count < most && read_line(); ++count) {
        }
        run.answer = std::to_string(count);
    } else if (verb == "keep-input") {
        std::ofstream kept{file, std::ios::binary};
        kept << std::cin.rdbuf();
    } else if (verb == "close-input") {
        std::fclose(stdin);
    } else if (verb == "echo-commands") {
        echo_commands();
    } else if (verb == "write" || verb == "append") {
        std::ofstream{file, std::ios::binary | (verb == "append" ? std::ios::app : std::ios::trunc)} << text;
    } else if (verb == "write-environment") {
        std::ofstream written{file, std::ios::binary | std::ios::app};
        for (const auto& [name, value] : environment_variables())
            if (name.starts_with(text))
                written << name << '=' << value << '\n';
    } else if (verb == "await") {
        // Ends as well once its test has taken the folder away.
        std::error_code ignored;
        while (!fs::exists(file, ignored) && fs::exists(run.folder, ignored))
            std::this_thread::sleep_for(std::chrono::milliseconds{10});
    } else if (verb == "exit") {
        std::exit(std::stoi(rest));
    } else if (verb == "kill") {
        kill_process(current_process_id());
    } else if (verb == "repeat") {
        const auto count_end = rest.find(' ');
        for (int index = std::stoi(rest.substr(0, count_end)); index > 0; --index)
            carry_out(rest.substr(count_end + 1), run);
    } else {
        write_standard_error("Unknown step: " + step + "\n");
        std::exit(2);
    }
}

} // namespace

int main(int argc, char** argv) {
    prepare_console();
    const auto arguments = program_arguments(argc, argv);
    if (arguments.size() < 2) {
        write_standard_error("The hook's name and argument are missing\n");
        return 1;
    }
    // The hook's name and argument come last.
    const auto& hook = arguments[arguments.size() - 2];
    const auto folder = executable_path().parent_path();
    if (std::ifstream answer{folder / to_path(hook + ".answer"), std::ios::binary}) {
        std::ofstream{folder / to_path(hook + ".calls"), std::ios::binary | std::ios::app} << arguments.back()
                                                                                           << '\n';
        std::ostringstream text;
        text << answer.rdbuf();
        auto json = text.str();
        // A line break would end the action.
        std::erase(json, '\n');
        std::erase(json, '\r');
        write_standard_output("%_{\"set_result\": " + json + "}\n");
        return 0;
    }
    if (std::ifstream steps{folder / to_path(hook + ".steps"), std::ios::binary}) {
        Run run{.folder = folder, .hook = hook, .argument = arguments.back()};
        for (const auto& argument : arguments)
            run.arguments += (run.arguments.empty() ? "" : " ") + argument;
        for (std::string step; std::getline(steps, step);) {
            step.erase(0, step.find_first_not_of(" \t"));
            if (!step.empty())
                carry_out(step, run);
        }
        return 0;
    }
    if (hook != "on_instance_setup") {
        write_standard_error("This plugin answers only on_instance_setup\n");
        return 1;
    }
    std::string game_args;
    for (std::size_t index = 0; index + 2 < arguments.size(); ++index)
        game_args += (index == 0 ? "" : ",") + as_json(arguments[index]);
    write_standard_output(R"(%_{"set_result": {"game_args": [)" + game_args + "]}}\n");
    return 0;
}
