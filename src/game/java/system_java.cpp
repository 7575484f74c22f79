/*
 * Looks for an installed Java of one major version in four places in turn and returns the first
 * folder that fits. The lookups share one Search, which judges each candidate through holds_wanted
 * and remembers those of another version. When all four come back empty, that memory becomes the
 * text of the error. A lookup therefore reports a miss by returning nothing, and must pass its
 * candidates through holds_wanted for them to appear in the message.
 */
#include "game/java/system_java.h"

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "game/java/runtime_version.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/folders.h"
#include "platform/launcher_variables.h"

#include <algorithm>
#include <vector>

namespace zorv::game {
namespace {

/// The first number in a name such as "jdk-21.0.8" or "java-17-openjdk-amd64". Java 8 is also written "1.8".
std::optional<std::uint16_t> major_version_in(std::string_view name) {
    constexpr std::string_view digits = "0123456789";
    // A name without a digit gives npos, which is cut to the name's length so that the prefix
    // removed never exceeds it.
    name.remove_prefix(std::min(name.find_first_of(digits), name.size()));
    // "jdk1.8.0_202" is "1.8.0_202" by now and becomes "8.0_202", hence 8; "21.0.8" has no such
    // prefix and gives 21.
    name = without_prefix(name, "1.");
    return parse_integer<std::uint16_t>(name.substr(0, name.find_first_not_of(digits)));
}

bool is_java_name(std::string_view name) {
    return contains(name, "java") || contains(name, "jdk");
}

bool is_folder(const fs::path& path) {
    // With an error code, an entry that cannot be examined counts as no folder instead of throwing
    // and ending the scan.
    std::error_code unreadable;
    return fs::is_directory(path, unreadable);
}

/// As many as can be listed.
std::vector<fs::path> entries_of(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code failure;
    // A missing or unreadable folder gives an empty list, and an error midway ends the loop but
    // keeps the entries listed so far.
    for (fs::directory_iterator entry{folder, failure}; !failure && entry != end(entry);
         entry.increment(failure))
        entries.push_back(entry->path());
    return entries;
}

/// Links such as "default-java" name one runtime several times.
bool is_same_runtime(const fs::path& first, const fs::path& second) {
    std::error_code unreadable;
    // `equivalent` follows links but needs both paths to exist; on an error it is false, and the
    // paths themselves are compared.
    return fs::equivalent(first, second, unreadable) || is_same_path(first, second);
}

/// The runtimes looked at, with the versions that they hold, for the message when none fits.
class Search {
public:
    // Keeps a reference to `system`, which must outlive the search.
    Search(std::uint16_t major_version, const platform::System& system)
        : major_version_{major_version}, system_{system} {}

    std::uint16_t major_version() const { return major_version_; }
    const platform::System& system() const { return system_; }

    /// Whether the runtime in `folder` is of the wanted version. It is asked first; only one that does not
    /// say goes by the version in its name (`named`).
    bool holds_wanted(const fs::path& folder, std::optional<std::uint16_t> named) {
        auto major = read_java_major_version(folder, system_);
        if (!major)
            major = named;
        // Remembers a runtime only if its version is known, is not the wanted one and was not met
        // before under another path. One of unknown version is rejected without being listed.
        if (major && *major != major_version_ && std::ranges::none_of(found_, [&](const auto& seen) {
                return is_same_runtime(seen.first, folder);
            }))
            found_.emplace_back(folder, *major);
        // An empty `major` equals no number, so an unknown version never fits.
        return major == major_version_;
    }

    [[noreturn]] void fail_unfound() {
        // Lowest version first; runtimes of equal version stay in the order in which they were
        // found.
        std::ranges::stable_sort(found_, {}, &std::pair<fs::path, std::uint16_t>::second);
        std::vector<std::string> found;
        for (const auto& [folder, major] : found_)
            found.push_back(fmt::format("Java {} in {:?}", major, to_utf8(folder)));
        const auto cause = found.empty()
                               ? fmt::format("The version needs Java {}, and no Java was found on this "
                                             "system",
                                             major_version_)
                               : fmt::format("The version needs Java {}, and this system has only {}",
                                             major_version_,
                                             join(found, ", "));
        throw Error{cause}.under("No valid system Java installation found");
    }

private:
    std::uint16_t major_version_;
    const platform::System& system_;
    std::vector<std::pair<fs::path, std::uint16_t>> found_;
};

std::optional<fs::path> java_home(Search& search) {
    const auto value = platform::environment_variable(platform::variable::java_home);
    if (!value)
        return std::nullopt;
    const auto home = to_path(*value);
    if (!path_exists(home / "bin"))
        return std::nullopt;
    // A path with a trailing slash, such as "/opt/jdk-21/", has an empty last part, so its parent
    // "/opt/jdk-21" supplies the name.
    const auto folder = home.has_filename() ? home : home.parent_path();
    auto named = major_version_in(to_utf8(folder.filename()));
    // It may be a folder within the installation, as in "jdk1.8.0_202/jre".
    if (const auto parent = to_utf8(folder.parent_path().filename()); !named && is_java_name(parent))
        named = major_version_in(parent);
    // Returns the path as the variable gives it; `folder` serves only to read the name.
    return search.holds_wanted(home, named) ? std::optional{home} : std::nullopt;
}

/// Empty if `entry` is the wanted installation.
std::string_view objection_to(const fs::path& entry, Search& search) {
    // The checks run from cheap to costly, since the last may start the runtime to ask its
    // version. The texts returned are what the scan traces.
    const auto name = to_utf8(entry.filename());
    if (!is_folder(entry))
        return "Not directory";
    if (!is_java_name(name))
        return "Not a Java folder";
    if (!path_exists(entry / "bin"))
        return "No bin directory found";
    if (!search.holds_wanted(entry, major_version_in(name)))
        return "Does not contain major version";
    return {};
}

std::optional<fs::path> scan_java_folder(Search& search) {
    const auto& system = search.system();
    const bool tracing = platform::environment_variable(platform::variable::java_scan_debug) == "1";
    const auto trace = [&](std::string_view line) {
        if (tracing)
            platform::write_standard_output(fmt::format("{}\n", line));
    };
    trace(fmt::format("Scanning {:?}", system.java_folder));
    if (tracing)
        platform::write_standard_error(
            fmt::format("[system_java.cpp] &major_version = \"{}\"\n", search.major_version()));

    // Entries come in the order in which the file system lists them, so of several that fit, the
    // first listed is taken.
    for (const auto& entry : entries_of(to_path(system.java_folder))) {
        trace(fmt::format("{:?}", to_utf8(entry)));
        const auto objection = objection_to(entry, search);
        if (objection.empty())
            return entry;
        trace(objection);
    }
    return std::nullopt;
}

std::optional<fs::path> adoptium_installation(Search& search) {
    const auto major_version = search.major_version();
    // For version 17 and a Java folder "X/Java" this is "X/Eclipse Adoptium/jdk17/jre17".
    const auto folder = to_path(search.system().java_folder).parent_path() /
                        to_path(fmt::format("Eclipse Adoptium/jdk{0}/jre{0}", major_version));
    // The path was built from the wanted version, so a runtime that does not state its own passes,
    // while one that states another is still refused.
    return path_exists(folder) && search.holds_wanted(folder, major_version) ? std::optional{folder}
                                                                             : std::nullopt;
}

std::optional<fs::path> standard_game_runtime(Search& search) {
    fs::path game;
    // Having no game folder is a miss like any other and must not hide the final error, so the
    // failure is logged and dropped.
    if (const auto failure = attempt([&] { game = platform::standard_game_folder(); })) {
        log_dropped_failure("without a game folder there is no runtime of the game's to use", *failure);
        return std::nullopt;
    }
    const auto major_version = search.major_version();
    const auto executable = to_path(fmt::format("java{}", search.system().executable_suffix));
    // The runtime lies one folder below "java-17", under a name that is not known here, so each
    // entry is tried for an executable in its `bin`.
    for (const auto& entry : entries_of(game / "runtime" / to_path(fmt::format("java-{}", major_version))))
        if (path_exists(entry / "bin" / executable) && search.holds_wanted(entry, major_version))
            return entry;
    return std::nullopt;
}

} // namespace

fs::path find_system_java(std::uint16_t major_version, const platform::System& system) {
    Search search{major_version, system};
    // The order is the precedence: a fitting JAVA_HOME wins, and later places are not looked at
    // once one fits.
    for (const auto look : {java_home, scan_java_folder, adoptium_installation, standard_game_runtime})
        if (const auto found = look(search))
            return *found;
    search.fail_unfound();
}

} // namespace zorv::game
