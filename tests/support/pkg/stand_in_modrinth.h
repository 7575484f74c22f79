#pragma once

#include "support/net/stand_in_web.h"
#include "support/pkg/modrinth_limiter.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorv::test {

struct ModrinthDependency {
    /// Modrinth may leave it null, and name the version alone.
    std::optional<std::string> project_id{};
    std::string type = "required";
    std::optional<std::string> version_id{};
};

struct ModrinthVersion {
    std::string number = "1.0";
    std::vector<ModrinthDependency> dependencies{};
    std::vector<std::string> game_versions{"1.21"};
    /// None is sent as null, which an answer may hold, rather than as an empty list.
    bool nulls_no_game_versions = false;
    std::vector<std::string> loaders{"fabric"};
    std::string type = "release";
    /// The file's bytes. By default its name, which is `<slug>-<number>.jar`, or `.zip` or `.mrpack`.
    std::optional<std::string> contents{};
    /// The digests that the file comes with: "sha512", "sha1".
    std::vector<std::string> digests{"sha1", "sha512"};
    /// Without it, the document has no `dependencies` key, as the API allows.
    bool lists_dependencies = true;
};

struct ModrinthProject {
    std::string id{};
    std::string slug = id;
    std::string title = slug;
    /// Any text: Modrinth may add types. Only the search tells datapacks and plugins from mods, and a project
    /// with no versions is typed "project"; the sides of plugins, datapacks, shaders and resource packs
    /// follow from the type.
    std::string type = "mod";
    std::string client_side = "required";
    std::string server_side = "optional";
    /// Oldest first. Their ids are `<id>v1`, `<id>v2` and so on.
    std::vector<ModrinthVersion> versions{ModrinthVersion{}};
    std::string description{};
    /// In Markdown.
    std::string body{};
    std::vector<std::string> categories{};
    /// The first owns the project. Only those after it have an `ordering`, which the API leaves optional.
    std::vector<std::string> authors{"someone"};
    std::string license = "MIT";
    std::optional<std::string> icon_url{};
    std::vector<std::string> gallery{};
    unsigned downloads = 0;
};

/// Modrinth on the stand-in web: projects by id or by slug in any case (answered with the slug as it was
/// added), their members, versions and files, and search with its facets. Its documents hold what the API
/// sends beside what the launcher reads, and leave out or null what the API may. The web keeps answering
/// after this is gone.
class StandInModrinth {
public:
    explicit StandInModrinth(StandInWeb& web, std::optional<ModrinthRateLimit> limit = std::nullopt);

    /// Asked before each answer of the API, from any thread: an answer refuses the request, nothing lets it
    /// through. Either way it may add headers. For a limiter of the caller's own.
    using Gate = std::function<std::optional<WebAnswer>(std::map<std::string, std::string>& headers)>;
    void set_gate(Gate gate);

    /// A search that finds nothing answers null hits, which an answer may hold, rather than an empty list.
    StandInModrinth& null_empty_hits();

    /// Replaces a project with the same id.
    StandInModrinth& add(ModrinthProject project);

    /// "https://api.modrinth.com/v2/" and `path`.
    static std::string api_url(std::string_view path);
    /// Where the file of a project's version is, counting from 0.
    static std::string file_url(const ModrinthProject& project, std::size_t version);

    /// The API's requests so far, those answered 429 among them.
    std::size_t request_count() const;
    std::size_t refusal_count() const;

private:
    struct Catalogue;

    StandInWeb& web_;
    std::shared_ptr<Catalogue> catalogue_;
};

} // namespace zorv::test
