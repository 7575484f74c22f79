/*
 * Keeps a JSON record of installed Java runtimes by kind and major version, and clears away a
 * runtime's folder once another version has replaced it. Lookups read the file from disk, and a
 * change is made within one update of it. Removal comes after that update and is checked against
 * the record it returned, so a folder that an entry still uses is kept.
 */
#include "game/java/persistent_data.h"

#include "base/error.h"
#include "base/files.h"
#include "base/json/record.h"
#include "base/json/record_file.h"

#include <map>
#include <utility>

namespace zorv::game {
namespace {

struct PersistentDataJavaVersion {
    std::string version;
    // UTF-8 text. Empty in an entry that a lookup has just created, which counts as no runtime.
    std::string path;
};

struct PersistentData {
    /// By kind, then by major version.
    std::map<std::string, std::map<std::string, PersistentDataJavaVersion>> java;
};

json::Form<PersistentDataJavaVersion> describe(json::Tag<PersistentDataJavaVersion>) {
    return json::record("PersistentDataJavaVersion",
                        json::required("version", &PersistentDataJavaVersion::version),
                        json::required("path", &PersistentDataJavaVersion::path));
}

json::Form<PersistentData> describe(json::Tag<PersistentData>) {
    // A file without java reads as an empty record.
    return json::record("PersistentData", json::defaulted("java", &PersistentData::java));
}

fs::path file_path(const Paths& paths) {
    return paths.internal / "core_persistent.json";
}

constexpr json::Storing storing{
    .layout = json::Layout::Pretty,
    .reading = {.context = "Failed to open persistent data file",
                .open_context = "Failed to open file",
                .parse_context = "Failed to get JSON contents"},
    .write_context = "Failed to write persistent data contents",
};

PersistentData read_data(const Paths& paths) {
    return json::read_file_if_present<PersistentData>(file_path(paths), storing.reading)
        .value_or(PersistentData{});
}

// Both directions count, because removing a folder takes along what is inside it: java/17 overlaps
// a recorded java/17/jre as well as a recorded java.
bool overlap(const fs::path& first, const fs::path& second) {
    return is_same_path(first, second) || is_inside(first, second) || is_inside(second, first);
}

/// A plugin may have recorded any folder at all, such as the system's own Java.
bool is_ours_and_unused(const fs::path& folder, const PersistentData& data, const Paths& paths) {
    // The record already holds the new entry here, so a new version unpacked into the old one's
    // folder overlaps it and keeps that folder from being removed.
    for (const auto& [kind, runtimes] : data.java)
        for (const auto& [major, runtime] : runtimes)
            if (!runtime.path.empty() && overlap(folder, to_path(runtime.path)))
                return false;
    return is_inside(folder, paths.data);
}

} // namespace

void check_persistent_data(const Paths& paths) {
    read_data(paths);
}

std::optional<InstalledJava> find_installed_java(const Paths& paths, std::string_view kind,
                                                 std::uint16_t major_version) {
    auto data = read_data(paths);
    // An unknown kind or version adds an empty entry to this local copy alone. Its empty path does
    // not exist, so the answer is nothing.
    const auto& recorded = data.java[std::string{kind}][std::to_string(major_version)];
    InstalledJava java{to_path(recorded.path), recorded.version};
    return path_exists(java.path) ? std::optional{std::move(java)} : std::nullopt;
}

// Replacing 17.0.1 with 17.0.2 can remove the old folder, but recording 17.0.2 again removes
// nothing, even if its path has changed.
void record_installed_java(const Paths& paths, std::string_view kind, std::uint16_t major_version,
                           const InstalledJava& java) {
    PersistentDataJavaVersion old;
    const auto data = json::update_file<PersistentData>(
                          file_path(paths),
                          storing,
                          json::IfDamaged::refuse(),
                          [&](PersistentData& data) {
                              // Stores the new entry and takes out the replaced one in a single
                              // step. On a first install the replaced entry is empty, so no
                              // removal follows.
                              old = std::exchange(data.java[std::string{kind}][std::to_string(major_version)],
                                                  {java.version, to_utf8(java.path)});
                          })
                          .record;

    // Not under the file's lock, which a removal of a whole runtime would hold long. Beneath the data folder,
    // so that a folder on the way swapped for a link since the check leads nowhere else.
    if (!old.path.empty() && old.version != java.version &&
        is_ours_and_unused(to_path(old.path), data, paths))
        with_context("Failed to remove old Java installation", [&] {
            if (const auto top = platform::OpenFolder::try_open(paths.data))
                remove_inside(*top, to_path(old.path));
        });
}

} // namespace zorv::game
