#pragma once

#include "support/net/stand_in_web.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorv::test {

struct ModrinthDependency {
    std::string project_id{};
    std::string type = "required";
    std::optional<std::string> version_id{};
};

struct ModrinthVersion {
    std::string number = "1.0";
    std::vector<ModrinthDependency> dependencies{};
    std::vector<std::string> game_versions{"1.21"};
    std::vector<std::string> loaders{"fabric"};
    std::string type = "release";
    /// The file's bytes. By default its name, which is `<slug>-<number>.jar`, or `.zip` or `.mrpack`.
    std::optional<std::string> contents{};
};

struct ModrinthProject {
    std::string id{};
    std::string slug = id;
    std::string title = slug;
    std::string type = "mod";
    /// Oldest first. Their ids are `<id>v1`, `<id>v2` and so on.
    std::vector<ModrinthVersion> versions{ModrinthVersion{}};
    std::string description{};
    /// In Markdown.
    std::string body{};
    std::vector<std::string> categories{};
    std::vector<std::string> authors{"someone"};
    std::optional<std::string> icon_url{};
    std::vector<std::string> gallery{};
    unsigned downloads = 0;
};

/// Modrinth on the stand-in web: projects by id or slug, their members, versions and files, and search with
/// its facets. The web keeps answering after this is gone.
class StandInModrinth {
public:
    explicit StandInModrinth(StandInWeb& web);

    /// Replaces a project with the same id.
    StandInModrinth& add(ModrinthProject project);

    /// "https://api.modrinth.com/v2/" and `path`.
    static std::string api_url(std::string_view path);

private:
    struct Catalogue;

    StandInWeb& web_;
    std::shared_ptr<Catalogue> catalogue_;
};

} // namespace zorv::test
