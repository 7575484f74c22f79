#include "game/classpath.h"

#include "base/error.h"
#include "base/safe_paths.h"
#include "base/text.h"
#include "common/launcher_version.h"
#include "platform/command_limits.h"

#include <algorithm>
#include <set>

namespace zorv::game {
namespace {

constexpr std::uint16_t first_java_with_argument_files = 9;
constexpr std::string_view classpath_variable = "CLASSPATH";

/// With its links followed where they can be: the JVM takes each ".." from the folder that it really works
/// in, which is not the parent that the path's text names when the path passes through a link.
fs::path resolved(const fs::path& path) {
    std::error_code unresolved;
    auto real = fs::weakly_canonical(path, unresolved);
    return unresolved ? path : real;
}

/// Each entry from the working folder, where that is shorter: a library path shares most of its folders
/// with an instance's game folder.
std::string relative_classpath(std::string_view classpath, const fs::path& working_folder,
                               const platform::System& system) {
    // Both sides resolved alike, so that they name their folders in one form.
    const auto real_working = resolved(working_folder);
    std::vector<std::string> entries;
    for (const auto entry : split(classpath, system.classpath_separator)) {
        const auto path = to_path(entry);
        auto relative =
            path.has_root_directory() ? to_utf8(resolved(path).lexically_relative(real_working)) : "";
        entries.push_back(!relative.empty() && relative.size() < entry.size() ? std::move(relative)
                                                                              : std::string{entry});
    }
    return join(entries, system.classpath_separator);
}

std::size_t variable_length(std::string_view value, const platform::System& system) {
    return platform::length_on(std::string{classpath_variable} + '=' + std::string{value}, system);
}

[[noreturn]] void fail_too_long(std::size_t excess, std::uint16_t java_major, std::size_t limit) {
    fail("The classpath is {} characters too long for Java {}, which takes at most {} on this system's "
         "command line or in its CLASSPATH variable; Java {} and later take any length",
         excess,
         java_major,
         limit,
         first_java_with_argument_files);
}

/// Quoted as Java reads an argument file, where a backslash escapes the next character. A line break ends
/// even a quoted word there, and what followed would be read as options of the JVM's, so it is written as
/// the escape that Java turns back into it.
std::string argument_file_word(std::string_view text) {
    std::string word = "\"";
    for (const char character : text) {
        if (character == '\n')
            word += "\\n";
        else if (character == '\r')
            word += "\\r";
        else if (character == '\\' || character == '"')
            word += {'\\', character};
        else
            word += character;
    }
    return word + '"';
}

bool fits(const platform::Command& command, const platform::System& system) {
    return !platform::find_overlong(command, system);
}

/// "9.6" for ".../asm-9.6.jar"; nothing for ".../asm-tree-9.6.jar".
std::optional<std::string> asm_version_of(std::string_view entry) {
    const auto stem = to_utf8(to_path(entry).stem());
    constexpr std::string_view prefix = "asm-";
    if (!stem.starts_with(prefix) || stem.find('-', prefix.size()) != std::string::npos)
        return std::nullopt;
    return stem.substr(prefix.size());
}

/// The last of equals.
const std::string* newest_asm(std::span<const std::string> entries) {
    const std::string* newest = nullptr;
    std::string newest_version;
    for (const auto& entry : entries) {
        const auto version = asm_version_of(entry);
        if (!version || (newest != nullptr && compare_versions(newest_version, *version) > 0))
            continue;
        newest = &entry;
        newest_version = *version;
    }
    return newest;
}

} // namespace

std::string text_for_java(const fs::path& path, std::string_view failure) {
    auto text = platform::to_unicode_text(path);
    if (!text)
        throw Error{std::string{failure}}.under_for_player(fmt::format(
            "The path {} holds a name that is not Unicode text, which Java cannot be given: rename "
            "that folder or file",
            path_text(path)));
    return *std::move(text);
}

std::vector<std::string> build_classpath(std::span<const LibraryFile> libraries,
                                         const LaunchModifications& modifications, const fs::path& game_jar) {
    std::vector<std::string> entries;
    with_context("Failed to extract classpath from game library list", [&] {
        for (const auto& library : libraries)
            entries.push_back(text_for_java(library.path, "Failed to convert path to a string"));
    });
    for (const auto& entry : modifications.classpath_extension)
        entries.push_back(entry);
    if (!modifications.exclude_game_jar)
        entries.push_back(text_for_java(game_jar, "Failed to convert path to a string"));

    const auto* const kept_asm = newest_asm(entries);
    std::set<std::string_view> seen;
    std::vector<std::string> classpath;
    for (const auto& entry : entries)
        if ((&entry == kept_asm || !asm_version_of(entry)) && seen.insert(entry).second)
            classpath.push_back(entry);
    return classpath;
}

FittedCommand fit_classpath(platform::Command command, std::string_view classpath, std::uint16_t java_major,
                            const fs::path& argument_file, const platform::System& system) {
    if (fits(command, system))
        return {std::move(command), std::nullopt};
    auto& arguments = command.arguments;
    const auto value = std::ranges::find_if(arguments, [&](const std::string& argument) {
        const auto at = &argument - arguments.data();
        return at > 0 && argument == classpath &&
               (arguments[at - 1] == "-cp" || arguments[at - 1] == "-classpath" ||
                arguments[at - 1] == "--class-path");
    });
    if (value == arguments.end())
        return {std::move(command), std::nullopt};
    const auto option = value - 1;

    if (java_major >= first_java_with_argument_files) {
        auto contents = *option + ' ' + argument_file_word(classpath) + '\n';
        *option = '@' + to_utf8(argument_file);
        arguments.erase(value);
        return {std::move(command), std::move(contents)};
    }
    auto relative = relative_classpath(classpath, command.directory, system);
    *value = relative;
    if (fits(command, system))
        return {std::move(command), std::nullopt};
    // Java reads the variable only when no classpath is given on the command line.
    arguments.erase(option, option + 2);
    command.environment[std::string{classpath_variable}] = std::move(relative);
    if (fits(command, system))
        return {std::move(command), std::nullopt};
    const auto length = variable_length(command.environment[std::string{classpath_variable}], system);
    if (length > system.longest_text)
        fail_too_long(length - system.longest_text, java_major, system.longest_text);
    // The classpath fits; the rest of the command does not.
    fail("The launch command is {} characters too long for this system",
         platform::find_overlong(command, system).value().excess);
}

void check_classpath_fits(std::string_view classpath, const fs::path& working_folder,
                          std::uint16_t java_major, const platform::System& system) {
    if (java_major >= first_java_with_argument_files)
        return;
    const auto length = variable_length(relative_classpath(classpath, working_folder, system), system);
    if (length > system.longest_text)
        fail_too_long(length - system.longest_text, java_major, system.longest_text);
}

} // namespace zorv::game
