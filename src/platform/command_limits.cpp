/*
 * Finds the part of a command that exceeds the system's limits, and converts between argument
 * lists and Windows command lines. The check measures each variable and argument alone, then
 * builds the real command line and measures that, so quoting counts too. Building picks its
 * quoting rules by whether the program is a batch file, and the parser undoes both kinds of
 * quoting.
 */
#include "platform/command_limits.h"

#include "platform/failure.h"

#include <algorithm>
#include <utility>

namespace zorv::platform {
namespace {

/// cmd.exe has no escape for "%" inside quotes. An empty slice of a variable after it uses up the "%" that
/// it could otherwise pair with.
constexpr std::string_view batch_percent = "%%cd:~,%";

/// `ending` is in lower case.
bool ends_with_ignoring_case(std::string_view text, std::string_view ending) {
    // The size test must come first, or the subtraction would point before the start of a short
    // text. Only ASCII capitals are folded.
    return text.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), text.end() - ending.size(), [](char lower, char given) {
               return lower == (given >= 'A' && given <= 'Z' ? given - 'A' + 'a' : given);
           });
}

/// In quotes, with each quote inside preceded by `escape`. Backslashes are literal except before a quote.
std::string quoted(std::string_view argument, char escape) {
    // The backslashes just before a quote are written a second time, then the escape. With a
    // backslash as escape, `a\"b` becomes `"a\\\"b"`.
    std::string text = "\"";
    std::size_t backslashes = 0;
    for (const char character : argument) {
        if (character == '"')
            text.append(backslashes, '\\') += escape;
        backslashes = character == '\\' ? backslashes + 1 : 0;
        text += character;
    }
    // A closing run is doubled as well, or its last backslash would escape the final quote: `a b\`
    // becomes `"a b\\"`.
    return text.append(backslashes, '\\') + '"';
}

std::string word_for_program(std::string_view argument) {
    // An empty argument needs its quotes, or it would vanish between the blanks.
    const bool is_plain = !argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos;
    return is_plain ? std::string{argument} : quoted(argument, '\\');
}

std::string word_for_batch_file(std::string_view argument) {
    if (argument.find_first_of("\r\n") != std::string_view::npos)
        throw_error(std::errc::invalid_argument,
                    "A batch file cannot be given an argument with a line break");
    constexpr std::string_view harmless =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-./:_";
    if (!argument.empty() && argument.find_first_not_of(harmless) == std::string_view::npos)
        return std::string{argument};
    // A doubled quote keeps cmd.exe inside the quotes, where "&", "|" and the like mean nothing.
    std::string word;
    // Percent signs are replaced after quoting, so the replacement always stands inside the
    // quotes: `50%` becomes `"50%%cd:~,%"`.
    for (const char character : quoted(argument, '"'))
        word += character == '%' ? batch_percent : std::string_view{&character, 1};
    return word;
}

} // namespace

std::size_t length_on(std::string_view text, const System& system) {
    // Elsewhere the limit is in bytes. Below, a three-byte character counts one unit, and a
    // four-byte one is counted in both sums, giving two.
    if (!system.counts_utf16)
        return text.size();
    // One unit for each character, two for each beyond the first plane, which take four bytes in UTF-8.
    return std::count_if(text.begin(),
                         text.end(),
                         [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }) +
           std::count_if(text.begin(), text.end(), [](char byte) {
               return (static_cast<unsigned char>(byte) & 0xF8) == 0xF0;
           });
}

bool is_batch_file_name(std::string_view program) {
    return ends_with_ignoring_case(program, ".bat") || ends_with_ignoring_case(program, ".cmd");
}

std::string windows_command_line(std::string_view program, const std::vector<std::string>& arguments) {
    const bool is_batch = is_batch_file_name(program);
    auto line = is_batch ? word_for_batch_file(program) : '"' + std::string{program} + '"';
    for (const auto& argument : arguments)
        line += ' ' + (is_batch ? word_for_batch_file(argument) : word_for_program(argument));
    // The slice in batch_percent needs /e:on, and /v:off keeps "!" literal. With /s, cmd.exe
    // strips just the outer pair of quotes, so the words inside keep theirs.
    return is_batch ? "cmd.exe /d /e:on /v:off /s /c \"" + line + '"' : line;
}

std::vector<std::string> windows_arguments(std::string_view command_line) {
    const auto is_blank = [](char character) { return character == ' ' || character == '\t'; };
    std::size_t at = 0;
    // The program's name knows no escapes: quotes only keep its blanks in it.
    for (bool quoted = false; at < command_line.size() && (quoted || !is_blank(command_line[at])); ++at)
        quoted = command_line[at] == '"' ? !quoted : quoted;

    std::vector<std::string> arguments;
    while (true) {
        while (at < command_line.size() && is_blank(command_line[at]))
            ++at;
        if (at == command_line.size())
            return arguments;
        // Added before any character is read, so that `""` yields an empty argument.
        std::string& argument = arguments.emplace_back();
        bool quoted = false;
        std::size_t backslashes = 0;
        for (; at < command_line.size(); ++at) {
            const char character = command_line[at];
            if (character == '\\') {
                ++backslashes;
                continue;
            }
            if (character == '"') {
                // Before a quote, two backslashes stand for one, and an odd one left over makes
                // the quote literal: three and a quote give one backslash and a quote.
                argument.append(backslashes / 2, '\\');
                const bool doubled = quoted && at + 1 < command_line.size() && command_line[at + 1] == '"';
                if (backslashes % 2 == 1 || doubled)
                    argument += '"';
                else
                    quoted = !quoted;
                // Skips the second quote of a doubled pair. After an odd run the first quote was
                // already escaped, so the second must be read on its own.
                at += doubled && backslashes % 2 == 0 ? 1 : 0;
                backslashes = 0;
                continue;
            }
            // No quote followed, so the whole run is literal. It is written before the blank test,
            // which would otherwise end the argument without it.
            argument.append(std::exchange(backslashes, 0), '\\');
            if (!quoted && is_blank(character))
                break;
            argument += character;
        }
        argument.append(backslashes, '\\');
    }
}

std::optional<Overlong> find_overlong(const Command& command, const System& system) {
    for (const auto& [name, value] : command.environment) {
        std::string variable = name;
        variable.append("=").append(value);
        // A variable is measured as "name=value", so the equals sign counts. A length equal to the
        // limit passes.
        if (const auto length = length_on(variable, system); length > system.longest_text)
            return Overlong{name, length - system.longest_text, system.longest_text};
    }
    for (std::size_t index = 0; index < command.arguments.size(); ++index)
        if (const auto length = length_on(command.arguments[index], system); length > system.longest_text)
            return Overlong{index, length - system.longest_text, system.longest_text};

    // Zero stands for no limit on the whole line. Without arguments there is none to blame, and
    // the search for the longest would return the end.
    if (system.longest_command_line == 0 || command.arguments.empty())
        return std::nullopt;
    const auto limit =
        is_batch_file_name(command.program) ? system.longest_batch_command_line : system.longest_command_line;
    const auto length = length_on(windows_command_line(command.program, command.arguments), system);
    if (length <= limit)
        return std::nullopt;
    const auto longest = std::max_element(
        command.arguments.begin(), command.arguments.end(), [&](const auto& first, const auto& second) {
            return length_on(first, system) < length_on(second, system);
        });
    // Excess and limit refer to the whole line here, so the excess can be greater than the length
    // of the argument blamed.
    return Overlong{static_cast<std::size_t>(longest - command.arguments.begin()), length - limit, limit};
}

} // namespace zorv::platform
