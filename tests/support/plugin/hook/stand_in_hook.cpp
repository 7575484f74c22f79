// An executable plugin's program, built for the system under test, for where no shell runs the stand-in
// plugin's scripts. Beside a file <hook>.steps it takes those steps, one a line; beside a file <hook>.answer
// it keeps each argument in <hook>.calls and answers with that file's JSON; without either it answers
// `on_instance_setup` by handing the game the arguments that its handler gave it, so that a launch shows how
// they arrived.

#include "platform/console.h"
#include "platform/environment.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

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

/// `text` with each "${argument}" replaced by the hook's argument and each other "${NAME}" by that variable.
std::string substituted(std::string_view text, const std::string& argument) {
    std::string result;
    for (std::size_t at = 0; at < text.size();) {
        const auto start = text.find("${", at);
        const auto end = start == std::string_view::npos ? start : text.find('}', start);
        if (end == std::string_view::npos) {
            result += text.substr(at);
            break;
        }
        result += text.substr(at, start - at);
        const auto name = std::string{text.substr(start + 2, end - start - 2)};
        result += name == "argument" ? argument : zorv::platform::environment_variable(name).value_or("");
        at = end + 1;
    }
    return result;
}

/// Each line is a step and its operands, apart by tabs: "write FILE TEXT", "await FILE" (until it exists or
/// the plugin's folder is gone), "print TEXT" and "read-line". Files are relative to the plugin's folder.
int take_steps(std::istream& steps, const std::filesystem::path& folder, const std::string& argument) {
    using namespace zorv::platform;
    for (std::string line; std::getline(steps, line);) {
        const auto tab = line.find('\t');
        const auto step = line.substr(0, tab);
        const auto operands = tab == std::string::npos ? std::string{} : line.substr(tab + 1);
        const auto split = operands.find('\t');
        const auto file = folder / to_path(operands.substr(0, split));
        if (step == "write") {
            const auto text = split == std::string::npos ? std::string{} : operands.substr(split + 1);
            std::ofstream{file, std::ios::binary} << substituted(text, argument);
        } else if (step == "await") {
            for (std::error_code ignored; !fs::exists(file, ignored) && fs::is_directory(folder, ignored);)
                std::this_thread::sleep_for(std::chrono::milliseconds{10});
        } else if (step == "print") {
            write_standard_output(operands + "\n");
        } else if (step == "read-line") {
            std::string ignored;
            std::getline(std::cin, ignored);
        } else {
            write_standard_error("No such step: " + step + "\n");
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    using namespace zorv::platform;
    prepare_console();
    const auto arguments = program_arguments(argc, argv);
    if (arguments.size() < 2) {
        write_standard_error("The hook's name and argument are missing\n");
        return 1;
    }
    // The hook's name and argument come last.
    const auto& hook = arguments[arguments.size() - 2];
    const auto folder = executable_path().parent_path();
    if (std::ifstream steps{folder / to_path(hook + ".steps"), std::ios::binary})
        return take_steps(steps, folder, arguments.back());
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
