// The child of the platform's tests. Its first argument says what to do.

#include "platform/console.h"
#include "platform/environment.h"
#include "platform/process.h"

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <thread>

namespace {

using namespace zorv::platform;
using Arguments = std::span<const std::string>;

/// Answers each line of one descriptor on another, up to the line "end".
void echo_lines(int from, int to) {
    std::string line;
    for (char byte = 0; ::read(from, &byte, 1) == 1 && line != "end";) {
        if (byte != '\n')
            line += byte;
        else if (const auto answer = '<' + std::exchange(line, {}) + '>';
                 ::write(to, answer.data(), answer.size()) < 0)
            return;
    }
}

void hang() {
    std::this_thread::sleep_for(std::chrono::minutes{5});
}

/// Starts a probe that hangs, prints its id, and ends without any clean-up.
void abandon_child(Lifetime lifetime) {
    const auto child = Child::spawn({.program = to_utf8(executable_path()), .arguments = {"hang"}},
                                    {.output = Stream::Null, .error = Stream::Null, .lifetime = lifetime});
    write_standard_output(std::to_string(child.id()));
    std::_Exit(0);
}

/// Writes its id to the file, as a line, and hangs.
void note_and_hang(Arguments file) {
    File{to_path(file[0]), OpenMode::CreateNew}.write(std::to_string(current_process_id()) + "\n");
    hang();
}

void print(Arguments texts) {
    for (const auto& text : texts)
        write_standard_output('<' + text + '>');
}

void print_surroundings(Arguments variables) {
    write_standard_error(to_utf8(fs::current_path().filename()));
    for (const auto& name : variables)
        write_standard_output('<' + environment_variable(name).value_or("unset") + '>');
}

} // namespace

int main(int argc, char** argv) {
    prepare_console();
    const std::map<std::string, std::function<void(Arguments)>> actions{
        {"print", print},
        {"surroundings", print_surroundings},
        {"exit", [](Arguments code) { std::_Exit(std::stoi(code[0])); }},
        {"hang", [](Arguments) { hang(); }},
        {"echo", [](Arguments) { echo_lines(0, 1); }},
        {"echo-channel", [](Arguments) { echo_lines(3, 3); }},
        {"abandon-bound", [](Arguments) { abandon_child(Lifetime::EndsWithUs); }},
        {"abandon-detached", [](Arguments) { abandon_child(Lifetime::Detached); }},
        {"note-and-hang", note_and_hang},
    };
    const auto arguments = program_arguments(argc, argv);
    actions.at(arguments.at(0))(Arguments{arguments}.subspan(1));
}
