// Stands in for Java where no real JVM can run the game's stand-in: it reads a JVM's options, then behaves as
// Game.java does, and as Loader.java before it when that is the main class.

#include "platform/console.h"
#include "platform/environment.h"
#include "platform/system.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <regex>
#include <string>
#include <thread>

namespace {

using namespace zorv::platform;

void say(const std::string& label, const std::string& text) {
    write_standard_output(label + ": " + text + "\n");
}

std::vector<std::string> split(const std::string& text, std::string_view separator) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + separator.size();
    }
}

/// Games outlive their launcher; this keeps one from outliving its test's temporary folder.
void exit_when_removed(const fs::path& directory) {
    std::thread{[directory] {
        for (std::error_code ignored; fs::exists(directory, ignored);)
            std::this_thread::sleep_for(std::chrono::milliseconds{100});
        std::_Exit(1);
    }}.detach();
}

} // namespace

int main(int argc, char** argv) {
    prepare_console();
    const auto arguments = program_arguments(argc, argv);
    std::string classpath;
    std::vector<std::pair<std::string, std::string>> properties;
    auto argument = arguments.begin();
    for (; argument != arguments.end() && argument->starts_with('-'); ++argument) {
        if ((*argument == "-cp" || *argument == "-classpath" || *argument == "--class-path") &&
            argument + 1 != arguments.end())
            classpath = *++argument;
        else if (argument->starts_with("-D"))
            if (const auto equals = argument->find('='); equals != std::string::npos)
                properties.emplace_back(argument->substr(2, equals - 2), argument->substr(equals + 1));
    }
    if (argument == arguments.end()) {
        write_standard_error("Error: no main class\n");
        return 1;
    }
    if (*argument++ == "standin.Loader")
        say("loader", "started");

    const auto directory = fs::current_path();
    for (auto rest = argument; rest != arguments.end(); ++rest)
        say("argument", *rest);
    for (const auto& entry : split(classpath, host_system().classpath_separator))
        say("classpath", entry);
    const std::regex shown{R"((standin|log4j|minecraft)\..*|java\.library\.path)"};
    for (const auto& [name, value] : properties)
        if (std::regex_match(name, shown))
            say("property", std::string{name}.append("=").append(value));
    for (const auto& [name, value] : environment_variables())
        if (name.starts_with("STAND_IN_"))
            say("environment", std::string{name}.append("=").append(value));
    say("directory", to_utf8(directory));
    write_standard_output("ready\n");
    if (std::find(argument, arguments.end(), "--exit") != arguments.end())
        return 0;

    exit_when_removed(directory);
    const std::regex exit_line{"exit( (\\d+))?"};
    for (std::string line; std::getline(std::cin, line);) {
        if (line.ends_with('\r'))
            line.pop_back();
        say("echo", line);
        if (std::smatch found; std::regex_match(line, found, exit_line))
            return found[2].matched ? std::stoi(found[2].str()) : 0;
    }
    return 0;
}
