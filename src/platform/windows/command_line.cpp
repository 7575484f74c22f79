/*
 * Turns a `Command` into the application path, command line and environment block that start a
 * process on Windows. The variables are merged first, because a bare program name is looked up on
 * the child's PATH, not ours. The program found then decides how the arguments are quoted: a batch
 * file goes through cmd.exe, which parses a line by rules of its own.
 */
#include "platform/windows/command_line.h"

#include "platform/environment.h"
#include "platform/windows/win32.h"

#include <memory>

namespace zorv::platform {
namespace {

constexpr std::size_t longest_command_line = 32766;
constexpr std::size_t longest_batch_command_line = 8191;

/// cmd.exe has no escape for "%" inside quotes. An empty slice of a variable after it uses up the "%" that
/// it could otherwise pair with.
constexpr std::string_view batch_percent = "%%cd:~,%";

int compare_ignoring_case(const std::wstring& first, const std::wstring& second) {
    return CompareStringOrdinal(first.c_str(), -1, second.c_str(), -1, TRUE);
}

// Makes `Path` and `PATH` one key, and keeps the environment block sorted without regard to case.
struct IgnoringCase {
    bool operator()(const std::wstring& first, const std::wstring& second) const {
        return compare_ignoring_case(first, second) == CSTR_LESS_THAN;
    }
};

using Variables = std::map<std::wstring, std::wstring, IgnoringCase>;

Variables variables_of(const Command& command) {
    Variables variables;
    for (const auto& [name, value] : command.environment) {
        refuse_nul(name + value);
        variables[widen(name)] = widen(value);
    }
    const std::unique_ptr<wchar_t, decltype(&FreeEnvironmentStringsW)> ours{GetEnvironmentStringsW(),
                                                                            FreeEnvironmentStringsW};
    // Each entry ends with a NUL and an empty one ends the block. `emplace` leaves a name that is
    // already there, so the command's value wins over ours.
    for (std::wstring_view entry = ours.get(); !entry.empty(); entry = entry.data() + entry.size() + 1)
        // The names that hold each drive's working folder begin with "=".
        if (const auto end = entry.find(L'=', 1); end != std::wstring_view::npos)
            variables.emplace(entry.substr(0, end), entry.substr(end + 1));
    return variables;
}

// A=1 and B=2 become "A=1", NUL, "B=2", NUL, and one more NUL that ends the block.
std::wstring environment_block(const Variables& variables) {
    std::wstring block;
    for (const auto& [name, value] : variables)
        block += name + L'=' + value + L'\0';
    return block + L'\0';
}

/// Unlike the system's own search, never looks in the working folder for a bare name.
fs::path find_program(const std::string& program, const Variables& variables) {
    refuse_nul(program);
    const auto name = to_path(program);
    if (name.has_parent_path()) {
        // With ".exe" added comes first: "tools/run" prefers "tools/run.exe" to a file of exactly
        // that name.
        for (const auto& candidate : {fs::path{name} += ".exe", name})
            if (std::error_code ignored; fs::is_regular_file(candidate, ignored))
                return full_path(candidate);
    } else {
        auto folders = executable_path().parent_path().native() + L';' + system_folder().native();
        if (const auto path = variables.find(L"PATH"); path != variables.end())
            folders += L';' + path->second;
        // The system adds ".exe" only to a name without an extension, so a batch file on the path
        // is found only by its full name.
        const auto found = fetch_text([&](wchar_t* buffer, DWORD capacity) {
            return SearchPathW(folders.c_str(), name.c_str(), L".exe", capacity, buffer, nullptr);
        });
        if (!found.empty())
            return full_path(found);
    }
    throw_error(std::errc::no_such_file_or_directory, program);
}

bool is_batch_file(const fs::path& program) {
    // Not `extension()`, for which a file named just ".bat" has none.
    const auto& name = program.native();
    const auto ending = name.substr(name.size() - std::min<std::size_t>(name.size(), 4));
    return compare_ignoring_case(ending, L".bat") == CSTR_EQUAL ||
           compare_ignoring_case(ending, L".cmd") == CSTR_EQUAL;
}

/// In quotes, with each quote inside preceded by `escape`. Backslashes are literal except before a quote.
std::string quoted(std::string_view argument, char escape) {
    std::string text = "\"";
    std::size_t backslashes = 0;
    for (const char character : argument) {
        // The backslashes before a quote are doubled, so that they stay literal: with a backslash
        // as `escape`, a\"b becomes "a\\\"b".
        if (character == '"')
            text.append(backslashes, '\\') += escape;
        backslashes = character == '\\' ? backslashes + 1 : 0;
        text += character;
    }
    return text.append(backslashes, '\\') + '"';
}

std::string word_for_program(std::string_view argument) {
    // An empty argument needs its quotes, or it would vanish from the line.
    const bool is_plain = !argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos;
    return is_plain ? std::string{argument} : quoted(argument, '\\');
}

std::string word_for_batch_file(std::string_view argument) {
    if (argument.find_first_of("\r\n") != std::string_view::npos)
        throw_error(std::errc::invalid_argument,
                    "A batch file cannot be given an argument with a line break");
    // Whatever is not listed gets quotes, such as "=", "," and ";", at which cmd.exe would split a
    // batch file's arguments.
    constexpr std::string_view harmless =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-./:_";
    if (!argument.empty() && argument.find_first_not_of(harmless) == std::string_view::npos)
        return std::string{argument};
    // A doubled quote keeps cmd.exe inside the quotes, where "&", "|" and the like mean nothing.
    std::string word;
    // 50% becomes "50%%cd:~,%", of which cmd.exe leaves "50%".
    for (const char character : quoted(argument, '"'))
        word += character == '%' ? batch_percent : std::string_view{&character, 1};
    return word;
}

} // namespace

Invocation invocation_of(const Command& command) {
    const auto variables = variables_of(command);
    auto application = find_program(command.program, variables);
    const bool is_batch = is_batch_file(application);

    // Built before `application` is replaced by cmd.exe below, since the line must name the batch
    // file.
    auto line = is_batch ? word_for_batch_file(to_utf8(application)) : '"' + to_utf8(application) + '"';
    for (const auto& argument : command.arguments) {
        refuse_nul(argument);
        line += ' ' + (is_batch ? word_for_batch_file(argument) : word_for_program(argument));
    }
    if (is_batch) {
        application = system_folder() / "cmd.exe";
        // `/s` strips just the outermost quotes, which leaves those around each word intact.
        // `/e:on` enables the slice syntax that `batch_percent` relies on, and `/v:off` keeps "!"
        // literal.
        line = "cmd.exe /d /e:on /v:off /s /c \"" + line + '"';
    }

    Invocation invocation{application.native(), widen(line), environment_block(variables)};
    // Measured after widening, in UTF-16 units, and for a batch file with the cmd.exe prefix
    // included.
    if (invocation.command_line.size() > (is_batch ? longest_batch_command_line : longest_command_line))
        throw_command_too_long(command.program);
    return invocation;
}

} // namespace zorv::platform
