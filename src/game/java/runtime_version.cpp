/*
 * Finds a runtime's major version from its `release` file or, failing that, by running it with
 * "-version". The file comes first because it costs one read, while running the executable starts
 * a process and may take seconds. Both ways hand their text to java_major_of, so that old and new
 * version numbering are reduced in one place. An empty result means that the version stays
 * unknown.
 */
#include "game/java/runtime_version.h"

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"
#include "game/java/java_installation.h"
#include "platform/file_system.h"
#include "platform/process.h"

#include <array>
#include <chrono>

namespace zorv::game {
namespace {

/// A JVM answers "-version" in well under a second; one that hangs is not waited for.
constexpr std::chrono::seconds patience{10};

std::optional<std::uint16_t> from_release_file(const fs::path& file) {
    const auto text = read_file_if_present(file);
    if (!text)
        return std::nullopt;
    // The "=" belongs to the key, so that a line such as JAVA_VERSION_DATE=... is not taken for
    // it.
    constexpr std::string_view key = "JAVA_VERSION=";
    for (const auto line : split_lines(*text)) {
        auto value = trim(line);
        if (!value.starts_with(key))
            continue;
        value.remove_prefix(key.size());
        // The closing quote may stay: java_major_of stops at the first character that is no digit,
        // so `17.0.15"` gives 17.
        if (value.starts_with('"'))
            value.remove_prefix(1);
        return java_major_of(value);
    }
    return std::nullopt;
}

/// Where the `release` file of the runtime that holds `executable` is: beside its `bin`, or for the "jre"
/// within an old JDK beside that JRE's folder.
std::optional<std::uint16_t> from_release_files(const fs::path& executable) {
    // Links are resolved first, since a link such as /usr/bin/java has no `release` file near it.
    // If that fails, `real` keeps the path as given.
    auto real = executable;
    ignore_failure("the executable's own path is looked beside instead",
                   [&] { real = platform::real_path(executable); });
    const auto runtime = real.parent_path().parent_path();
    for (const auto& folder : {runtime, runtime.parent_path()})
        if (const auto major = from_release_file(folder / "release"))
            return major;
    return std::nullopt;
}

/// Java writes `openjdk version "17.0.15" 2025-04-15` or `java version "1.8.0_202"` to its standard error.
std::optional<std::uint16_t> from_answer(std::string_view answer) {
    constexpr std::string_view marker = "version \"";
    const auto start = answer.find(marker);
    if (start == std::string_view::npos)
        return std::nullopt;
    const auto version = answer.substr(start + marker.size());
    return java_major_of(version.substr(0, version.find('"')));
}

std::optional<std::uint16_t> ask(const fs::path& executable, const std::stop_token& stop) {
    std::optional<platform::Child> java;
    ignore_failure("a runtime that cannot be started cannot say its version", [&] {
        java = platform::Child::spawn({.program = to_utf8(executable), .arguments = {"-version"}},
                                      {.input = platform::Stream::Null,
                                       .output = platform::Stream::Null,
                                       .error = platform::Stream::Pipe});
    });
    if (!java)
        return std::nullopt;
    std::string answer;
    std::array<char, 4096> buffer{};
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole answer. Each read gets the time that is left, so output that
    // trickles in cannot prolong the wait.
    const auto deadline = Clock::now() + patience;
    while (Clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // No size or a size of zero ends the reading, and what has arrived by then is still
        // searched for a version.
        const auto size = java->error().read_for(buffer, left, stop);
        if (!size || *size == 0)
            break;
        answer.append(buffer.data(), *size);
    }
    // The loop can end while the child still runs, so it is ended here on every way out.
    java->kill();
    return from_answer(answer);
}

} // namespace

std::optional<std::uint16_t> java_major_of(std::string_view version) {
    constexpr std::string_view digits = "0123456789";
    // Drops the old "1." only before a digit: "1.8.0_202" becomes "8.0_202" and gives 8. The size
    // is checked before version[2] is read.
    if (version.starts_with("1.") && version.size() > 2 && digits.find(version[2]) != std::string_view::npos)
        version.remove_prefix(2);
    const auto major = parse_integer<std::uint16_t>(version.substr(0, version.find_first_not_of(digits)));
    // Zero is no Java version and counts as unknown.
    return major && *major > 0 ? major : std::nullopt;
}

std::optional<std::uint16_t> read_java_major_version(const fs::path& installation,
                                                     const platform::System& system,
                                                     const std::stop_token& stop) {
    const auto executable = java_executable_path(installation, system);
    if (!path_exists(executable))
        return std::nullopt;
    // A file can be read for any system's runtime, so this comes before the host is compared.
    if (const auto major = from_release_files(executable))
        return major;
    // Another system's runtime, as in a copied instance, cannot run here.
    if (system.name != platform::host_system().name)
        return std::nullopt;
    return ask(executable, stop);
}

} // namespace zorv::game
