#include "game/java/system_java.h"

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/folders.h"

#include <algorithm>
#include <vector>

namespace zorv::game {
namespace {

/// The first number in a name such as "jdk-21.0.8" or "java-17-openjdk-amd64". Java 8 is also written "1.8".
std::optional<std::uint16_t> major_version_in(std::string_view name) {
    constexpr std::string_view digits = "0123456789";
    name.remove_prefix(std::min(name.find_first_of(digits), name.size()));
    name = without_prefix(name, "1.");
    return parse_integer<std::uint16_t>(name.substr(0, name.find_first_not_of(digits)));
}

bool is_java_name(std::string_view name) {
    return contains(name, "java") || contains(name, "jdk");
}

bool is_folder(const fs::path& path) {
    std::error_code unreadable;
    return fs::is_directory(path, unreadable);
}

/// As many as can be listed.
std::vector<fs::path> entries_of(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code failure;
    for (fs::directory_iterator entry{folder, failure}; !failure && entry != end(entry);
         entry.increment(failure))
        entries.push_back(entry->path());
    return entries;
}

std::optional<fs::path> java_home(std::uint16_t major_version) {
    const auto value = platform::environment_variable("JAVA_HOME");
    if (!value)
        return std::nullopt;
    const auto home = to_path(*value);
    const auto folder = home.has_filename() ? home : home.parent_path();
    auto named = major_version_in(to_utf8(folder.filename()));
    // It may be a folder within the installation, as in "jdk1.8.0_202/jre".
    if (const auto parent = to_utf8(folder.parent_path().filename()); !named && is_java_name(parent))
        named = major_version_in(parent);
    return named == major_version && path_exists(home / "bin") ? std::optional{home} : std::nullopt;
}

/// Empty if `entry` is the wanted installation.
std::string_view objection_to(const fs::path& entry, std::uint16_t major_version) {
    const auto name = to_utf8(entry.filename());
    if (!is_folder(entry))
        return "Not directory";
    if (!is_java_name(name))
        return "Not a Java folder";
    if (major_version_in(name) != major_version)
        return "Does not contain major version";
    if (!path_exists(entry / "bin"))
        return "No bin directory found";
    return {};
}

std::optional<fs::path> scan_java_folder(std::uint16_t major_version, const platform::System& system) {
    const bool tracing = platform::environment_variable("ZORV_JAVA_SCAN_DEBUG") == "1";
    const auto trace = [&](std::string_view line) {
        if (tracing)
            platform::write_standard_output(fmt::format("{}\n", line));
    };
    trace(fmt::format("Scanning {:?}", system.java_folder));
    if (tracing)
        platform::write_standard_error(
            fmt::format("[system_java.cpp] &major_version = \"{}\"\n", major_version));

    for (const auto& entry : entries_of(to_path(system.java_folder))) {
        trace(fmt::format("{:?}", to_utf8(entry)));
        const auto objection = objection_to(entry, major_version);
        if (objection.empty())
            return entry;
        trace(objection);
    }
    return std::nullopt;
}

std::optional<fs::path> adoptium_installation(std::uint16_t major_version, const platform::System& system) {
    const auto folder = to_path(system.java_folder).parent_path() /
                        to_path(fmt::format("Eclipse Adoptium/jdk{0}/jre{0}", major_version));
    return path_exists(folder) ? std::optional{folder} : std::nullopt;
}

std::optional<fs::path> standard_game_runtime(std::uint16_t major_version, const platform::System& system) {
    fs::path game;
    if (const auto failure = attempt([&] { game = platform::standard_game_folder(); })) {
        log_dropped_failure("without a game folder there is no runtime of the game's to use", *failure);
        return std::nullopt;
    }
    const auto executable = to_path(fmt::format("java{}", system.executable_suffix));
    for (const auto& entry : entries_of(game / "runtime" / to_path(fmt::format("java-{}", major_version))))
        if (path_exists(entry / "bin" / executable))
            return entry;
    return std::nullopt;
}

} // namespace

fs::path find_system_java(std::uint16_t major_version, const platform::System& system) {
    if (const auto home = java_home(major_version))
        return *home;
    for (const auto search : {scan_java_folder, adoptium_installation, standard_game_runtime})
        if (const auto found = search(major_version, system))
            return *found;
    throw Error{"No valid system Java installation found"};
}

} // namespace zorv::game
