#pragma once

#include "base/json/form.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The documents that the Modrinth API answers with, as far as the launcher reads them.
namespace zorv::pkg::modrinth {

/// `Other` is any type that Modrinth may add; the project keeps its name.
enum class ProjectType { Mod, Modpack, ResourcePack, Shader, Datapack, Plugin, Other };

/// A text that is none of these reads as `Unknown`.
enum class SideSupport { Required, Optional, Unsupported, Unknown };

enum class KnownModrinthLoader {
    Minecraft,
    Forge,
    Fabric,
    Quilt,
    NeoForge,
    Rift,
    LiteLoader,
    ModLoader,
    Bukkit,
    Spigot,
    Paper,
    Sponge,
    Purpur,
    Folia,
    Iris,
    Optifine,
    Datapack,
    Velocity,
    BungeeCord,
    Waterfall,
};

struct ModrinthLoader {
    /// Modrinth's id of the loader: "neoforge".
    std::string name{};

    std::optional<KnownModrinthLoader> known() const;

    bool operator==(const ModrinthLoader&) const = default;
};

/// Given either as its id alone or as an object.
struct License {
    std::string id = "ARR";
    std::optional<std::string> url{};
};

/// Given either as an address alone, which then serves for both sizes, or as an object.
struct GalleryEntry {
    std::string url{};
    /// The full-size image; `url` when not given.
    std::string raw_url{};
    bool featured = false;
};

struct DonationLink {
    std::string url{};
};

struct Project {
    std::string id{};
    std::string slug{};
    ProjectType project_type = ProjectType::Mod;
    /// As Modrinth wrote it, which for `Other` is the only name there is.
    std::string project_type_name = "mod";
    /// The ids of the project's versions.
    std::vector<std::string> versions{};
    std::vector<std::string> game_versions{};
    std::vector<ModrinthLoader> loaders{};
    SideSupport client_side = SideSupport::Unknown;
    SideSupport server_side = SideSupport::Unknown;
    std::string team{};
    std::string title{};
    std::string description{};
    std::optional<std::string> body{};
    std::optional<std::string> icon_url{};
    std::optional<std::string> issues_url{};
    std::optional<std::string> source_url{};
    std::optional<std::string> wiki_url{};
    std::optional<std::string> discord_url{};
    std::vector<DonationLink> donation_urls{};
    License license{};
    std::optional<std::vector<GalleryEntry>> gallery{};
    std::vector<std::string> categories{};
    std::uint32_t downloads = 0;
};

struct User {
    std::string username{};
};

struct Member {
    /// Those without one come last.
    std::int32_t ordering = std::numeric_limits<std::int32_t>::max();
    User user{};
    std::string team_id{};
};

/// A type that is none of these reads as `Alpha`, the least stable.
enum class ModrinthVersionType { Release, Beta, Alpha };

/// `Other` stands for any kind that Modrinth may add, which binds nothing.
enum class DependencyType { Required, Optional, Incompatible, Embedded, Other };

struct Dependency {
    std::optional<std::string> project_id{};
    std::optional<std::string> version_id{};
    DependencyType dependency_type = DependencyType::Required;
};

/// Either may be missing.
struct Hashes {
    std::optional<std::string> sha512{};
    std::optional<std::string> sha1{};
};

struct Download {
    std::string url{};
    std::string filename{};
    bool primary = false;
    Hashes hashes{};
    /// In bytes, as Modrinth states it.
    std::optional<std::uint64_t> size{};
};

struct Version {
    std::string id{};
    std::string project_id{};
    std::string name{};
    std::string version_number{};
    ModrinthVersionType version_type = ModrinthVersionType::Release;
    std::vector<ModrinthLoader> loaders{};
    std::vector<Download> files{};
    std::vector<std::string> game_versions{};
    std::vector<Dependency> dependencies{};
    bool featured = false;
    std::string date_published{};

    /// The first primary file, else the first file. Fails when there is none.
    const Download& primary_download() const;
};

struct SearchedProject {
    std::string id{};
    std::string slug{};
    ProjectType project_type = ProjectType::Mod;
    std::string project_type_name = "mod";
    /// The types of its versions, which unlike `project_type` tell plugins and datapacks from mods.
    std::vector<std::string> all_project_types{};
    SideSupport client_side = SideSupport::Unknown;
    SideSupport server_side = SideSupport::Unknown;
    std::string title{};
    std::string description{};
    /// The owner's user name.
    std::optional<std::string> author{};
    /// The licence's id.
    std::optional<std::string> license{};
    std::vector<std::string> display_categories{};
    std::vector<std::string> versions{};
    std::optional<std::string> icon_url{};
    std::optional<std::vector<std::string>> gallery{};
    std::optional<std::string> featured_gallery{};
    std::uint32_t downloads = 0;
};

struct SearchResults {
    std::vector<SearchedProject> hits{};
    std::uint64_t total_hits = 0;
};

/// `Other` for a name that is none of the known types'.
ProjectType project_type_named(std::string_view name);

json::Form<Project> describe(json::Tag<Project>);
json::Form<Member> describe(json::Tag<Member>);
json::Form<Version> describe(json::Tag<Version>);
json::Form<SearchResults> describe(json::Tag<SearchResults>);

} // namespace zorv::pkg::modrinth
