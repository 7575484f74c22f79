#include "common/executable_registry.h"

#include "base/error.h"
#include "base/json/choice.h"
#include "base/json/record.h"
#include "base/json/record_file.h"
#include "base/text.h"
#include "platform/file_system.h"

#include <algorithm>
#include <array>

namespace zorv {
namespace {

fs::path registry_file(const fs::path& internal) {
    return internal / "zorv_executables.json";
}

/// The two kinds that we know may also be given by number.
std::string read_client_id(const json::Value& value) {
    const auto read_number = [](const json::Value& number) {
        return std::array<std::string, 2>{"cli", "gui"}.at(json::read<std::size_t>(number));
    };
    return json::first_fit<std::string>(value, "ZorvClientId", json::expect_string, read_number);
}

/// This runs at every start, and nearly always has nothing new to say.
void write_if_changed(const fs::path& path, std::string_view contents, WriteOptions options) {
    if (read_file_if_present(path) != contents)
        write_file(path, contents, options);
}

bool is_ascii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

/// The program as cmd reads it: `%` doubled, since a batch file expands it even within quotes, and quoted
/// where cmd would otherwise cut the path at a blank or take a character of it as its own.
std::string batch_program(const std::string& path) {
    auto program = replace_all(path, "%", "%%");
    if (program.find_first_of(" \t,;=&|<>^()") != std::string::npos)
        program = "\"" + program + "\"";
    return program;
}

/// cmd reads a batch file in the console's code page, so a path with other letters than ASCII is named by
/// its short names where it has them. Without them, the code page is UTF-8 for the one line that names it,
/// which cmd reads only once the line before has run.
std::string batch_script(const std::string& path, const std::string& arguments) {
    auto program = path;
    if (!is_ascii(program))
        if (const auto short_name = platform::short_path(to_path(program)))
            if (const auto text = path_text(*short_name); is_ascii(text))
                program = text;
    // Waited for, so that the launch's status and its reason reach whoever ran the script.
    auto line = fmt::format("{} {} %*\n", batch_program(program), arguments);
    if (is_ascii(program))
        return line;
    // The last word of what chcp says is the number, followed by a full stop in some languages.
    return "@echo off\n"
           "setlocal\n"
           "for /f \"tokens=*\" %%a in ('chcp') do for %%b in (%%a) do set \"zorv_code_page=%%~nb\"\n"
           "chcp 65001 >nul\n" +
           line +
           "set zorv_status=%errorlevel%\n"
           "chcp %zorv_code_page% >nul\n"
           "endlocal & exit /b %zorv_status%\n";
}

void write_launch_script(const fs::path& internal, const ZorvExecutable& launcher,
                         const platform::System& system) {
    const auto arguments = join(launcher.launch_arguments(), " ");
    const bool is_batch = system.scripts == platform::ScriptKind::Windows;
    const auto script = is_batch ? batch_script(launcher.path, arguments)
                                 : fmt::format("#!/bin/sh\nexec '{}' {} \"$@\"\n",
                                               replace_all(launcher.path, "'", "'\\''"),
                                               arguments);
    with_context("Failed to write script", [&] {
        write_if_changed(
            internal / (is_batch ? "launch_instance.bat" : "launch_instance.sh"), script, executable_file);
    });
}

} // namespace

static json::Form<ZorvExecutable> describe(json::Tag<ZorvExecutable>) {
    return json::record("ZorvExecutable",
                        json::required("path", &ZorvExecutable::path),
                        json::required("client_id", &ZorvExecutable::client_id)
                            .with({read_client_id, json::write<std::string>}));
}

std::vector<std::string> ZorvExecutable::launch_arguments() const {
    if (is_cli())
        return {"instance", "launch"};
    return {"--launch"};
}

ExecutableRegistry ExecutableRegistry::open(const fs::path& internal) {
    return {json::read_file_if_present<std::vector<ZorvExecutable>>(registry_file(internal))
                .value_or(std::vector<ZorvExecutable>{})};
}

std::optional<ZorvExecutable> ExecutableRegistry::pick_launcher() const {
    std::optional<ZorvExecutable> best;
    for (const auto& entry : entries)
        if ((!best || entry.is_cli() || !best->is_cli()) && path_exists(to_path(entry.path)))
            best = entry;
    return best;
}

void register_executable(const fs::path& internal, const fs::path& program, const platform::System& system) {
    if (!path_exists(program))
        throw Error{"Executable file does not exist"};

    json::update_file<std::vector<ZorvExecutable>>(
        registry_file(internal),
        {.write_context = "Failed to write JSON"},
        json::IfDamaged::refuse(),
        [&](std::vector<ZorvExecutable>& entries) {
            const ZorvExecutable running{path_text(program), "gui"};
            std::erase(entries, running);
            entries.push_back(running);
            if (const auto launcher = ExecutableRegistry{entries}.pick_launcher())
                with_context("Failed to write shell script",
                             [&] { write_launch_script(internal, *launcher, system); });
        });
}

} // namespace zorv
