#pragma once

#include "common/paths.h"
#include "game/rules.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorv::game {

struct Artifact {
    std::string path;
    std::string url;
    std::optional<std::string> sha1;
    std::optional<std::uint64_t> size;
};

struct LibraryDownloads {
    std::optional<Artifact> artifact;
    std::map<std::string, Artifact> classifiers;
};

struct LibraryExtract {
    /// Prefixes of the names to leave in the JAR.
    std::vector<std::string> exclude;
};

struct Library {
    LibraryDownloads downloads;
    /// Maven coordinates.
    std::string name;
    /// For each system, the classifier of the JAR with its native code.
    std::map<std::string, std::string> natives;
    std::vector<Rule> rules;
    LibraryExtract extract;
    /// The repository of a library without an artifact.
    std::optional<std::string> url;
};

/// The JAR that a library has on one system.
struct LibraryFile {
    const Library* library = nullptr;
    std::string url;
    /// Empty when none is known.
    std::string sha1;
    std::optional<std::uint64_t> size;
    fs::path path;

    bool holds_natives() const { return !library->natives.empty(); }
};

/// The JARs that `system` needs, in order and each once. Downloads and the classpath both go by this.
std::vector<LibraryFile> select_library_files(std::span<const Library> libraries, const Paths& paths,
                                              const platform::System& system);

json::Form<Library> describe(json::Tag<Library>);

} // namespace zorv::game
