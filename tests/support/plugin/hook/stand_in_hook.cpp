// An executable plugin's program, built for the system under test, for where no shell runs the stand-in
// plugin's scripts. Beside a file <hook>.answer it keeps each argument in <hook>.calls and answers with that
// file's JSON; without one it answers `on_instance_setup` by handing the game the arguments that its handler
// gave it, so that a launch shows how they arrived.

#include "platform/console.h"
#include "platform/environment.h"

#include <fstream>
#include <sstream>
#include <string>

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
