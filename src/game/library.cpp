/*
 * Works out which library JARs a system needs, where each is downloaded from and where it is kept,
 * and describes the JSON behind those types. `select_library_files` puts each library through
 * `file_of`, which drops what does not apply and otherwise picks the listed artifact, an address
 * made from the Maven name, or the JAR with native code. The results point back into the given
 * libraries, which therefore have to outlive them and stay in place.
 */
#include "game/library.h"

#include "base/error.h"
#include "base/json/record.h"
#include "base/text.h"
#include "game/file_locations.h"
#include "net/url.h"

#include <algorithm>
#include <set>

namespace zorv::game {
namespace {

constexpr std::string_view default_repository = "https://libraries.minecraft.net/";

// Tries the system's `natives_key` before its plain name, and the first entry found wins. A value
// such as `natives-windows-${arch}` becomes `natives-windows-64`. Without an entry, the library
// has no native code for this system.
std::optional<std::string> natives_classifier(const Library& library, const platform::System& system) {
    for (const auto key : {system.natives_key, system.name})
        if (const auto entry = library.natives.find(std::string{key}); entry != library.natives.end())
            return replace_all(entry->second, "${arch}", "64");
    return std::nullopt;
}

/// "group:artifact:version[:classifier]" as a path in a repository.
std::string maven_path(std::string_view coordinates) {
    const auto parts = split(coordinates, ":");
    if (parts.size() < 3)
        throw Error{"Invalid Maven format"};
    // Joins artifact, version and, if given, classifier; anything after that is ignored.
    // `org.demo:tool:1.2` gives `org/demo/tool/1.2/tool-1.2.jar`, and with `:extra` at the end the
    // file becomes `tool-1.2-extra.jar`. Dots turn into slashes in the group only.
    const auto stem = join(std::span{parts}.subspan(1, std::min<std::size_t>(parts.size() - 1, 3)), "-");
    return fmt::format("{}/{}/{}/{}.jar", replace_all(parts[0], ".", "/"), parts[1], parts[2], stem);
}

/// No digest vouches for such a library, so the connection has to.
std::string secure_repository(std::string_view base) {
    const auto url = net::Url::parse(base);
    if (url && url->scheme == "http" && !url->is_loopback())
        return fmt::format("https{}", base.substr(base.find(':')));
    return std::string{base};
}

Artifact maven_artifact(const Library& library) {
    const auto base = secure_repository(library.url ? *library.url : default_repository);
    const auto path = maven_path(library.name);
    // The slash at the end of the base is dropped first, so that bases with and without one give
    // the same address. Hash and size stay unset, since the name tells neither.
    return {.path = path, .url = fmt::format("{}/{}", without_suffix(base, "/"), path)};
}

std::optional<LibraryFile> file_of(const Library& library, const Paths& paths,
                                   const platform::System& system) {
    const auto file_in = [&](const fs::path& folder, const Artifact& artifact) {
        return LibraryFile{&library,
                           artifact.url,
                           artifact.sha1.value_or(""),
                           artifact.size,
                           safe_join(folder, artifact.path)};
    };
    const auto& [artifact, classifiers] = library.downloads;

    // Comes before anything that can throw, so that an incomplete entry meant for another system
    // does no harm on this one.
    if (!rule_os_matches(library.rules, system))
        return std::nullopt;
    // Without `natives` this is an ordinary library, for which a listed artifact takes precedence
    // over the Maven address.
    if (library.natives.empty())
        return file_in(paths.libraries, artifact ? *artifact : maven_artifact(library));

    const auto classifier = natives_classifier(library, system);
    if (!classifier)
        return std::nullopt;
    // Having no native code for this system is normal and skips the library, but naming a
    // classifier without a download for it is an error in the version's data.
    if (!classifiers.contains(*classifier))
        throw Error{"Native lib artifact does not exist"};
    return file_in(native_jars_dir(paths), classifiers.at(*classifier));
}

} // namespace

std::vector<LibraryFile> select_library_files(std::span<const Library> libraries, const Paths& paths,
                                              const platform::System& system) {
    std::vector<LibraryFile> files;
    // Keyed by target path, not by library name: when two libraries lead to the same file, the
    // first one stays and the later one is dropped.
    std::set<fs::path::string_type> seen;
    for (const auto& library : libraries)
        if (auto file = file_of(library, paths, system); file && seen.insert(file->path.native()).second)
            files.push_back(*std::move(file));
    return files;
}

// The array form goes by position, so the first three fields have to keep their places.
json::Form<Artifact> describe(json::Tag<Artifact>) {
    return json::record("Artifact",
                        json::required("path", &Artifact::path),
                        json::required("url", &Artifact::url),
                        json::optional("sha1", &Artifact::sha1),
                        json::optional("size", &Artifact::size))
        .array_form_of_first(3);
}

json::Form<LibraryDownloads> describe(json::Tag<LibraryDownloads>) {
    return json::record("LibraryDownloads",
                        json::optional("artifact", &LibraryDownloads::artifact),
                        json::defaulted("classifiers", &LibraryDownloads::classifiers));
}

json::Form<LibraryExtract> describe(json::Tag<LibraryExtract>) {
    return json::record("LibraryExtract", json::defaulted("exclude", &LibraryExtract::exclude));
}

// Only the name is required. An entry with just a name and a `url` is enough, as the rest of its
// address can be made from the name.
json::Form<Library> describe(json::Tag<Library>) {
    return json::record("Library",
                        json::defaulted("downloads", &Library::downloads),
                        json::required("name", &Library::name),
                        json::defaulted("natives", &Library::natives),
                        json::defaulted("rules", &Library::rules),
                        json::defaulted("extract", &Library::extract),
                        json::optional("url", &Library::url));
}

} // namespace zorv::game
