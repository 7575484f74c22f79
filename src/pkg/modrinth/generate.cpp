#include "pkg/modrinth/generate.h"

#include "base/error.h"
#include "base/text.h"
#include "pkg/modrinth/metadata.h"

#include <algorithm>
#include <functional>
#include <set>

namespace zorv::pkg {
namespace {

namespace api = pkg::modrinth;
using Known = api::KnownModrinthLoader;

/// The feature that chooses the datapack, in a project that offers one beside its mod.
constexpr const char* datapack_feature = "datapack";

/// Nothing for what is no mod loader to us, such as a shader loader or the game itself.
std::optional<LoaderMatch> map_loader(const api::ModrinthLoader& loader) {
    static const std::map<Known, LoaderMatch> loaders = {
        {Known::Forge, LoaderMatch::ForgeLike},
        {Known::Fabric, LoaderMatch::FabricLike},
        {Known::Quilt, Loader::Quilt},
        {Known::NeoForge, Loader::NeoForged},
        {Known::Rift, Loader::Rift},
        {Known::LiteLoader, Loader::LiteLoader},
        {Known::ModLoader, Loader::Risugamis},
        {Known::Bukkit, LoaderMatch::Bukkit},
        {Known::Spigot, Loader::Spigot},
        {Known::Paper, Loader::Paper},
        {Known::Sponge, Loader::Sponge},
        {Known::Purpur, Loader::Purpur},
        {Known::Folia, Loader::Folia},
    };
    const auto known = loader.known();
    const auto found = known ? loaders.find(*known) : loaders.end();
    return found == loaders.end() ? std::nullopt : std::optional{found->second};
}

bool lists_loader(const api::Version& version, Known wanted) {
    return std::ranges::any_of(version.loaders, [&](const auto& loader) { return loader.known() == wanted; });
}

bool is_datapack(const api::Version& version) {
    return lists_loader(version, Known::Datapack);
}

bool is_for_proxy(const api::Version& version) {
    return lists_loader(version, Known::Velocity) || lists_loader(version, Known::BungeeCord) ||
           lists_loader(version, Known::Waterfall);
}

/// For a type that Modrinth has added since: the kind of addon that its loaders make it, if any.
std::optional<PackageType> type_by_loaders(const std::vector<api::ModrinthLoader>& loaders) {
    const auto lists = [&](std::initializer_list<Known> wanted) {
        return std::ranges::any_of(loaders, [&](const api::ModrinthLoader& loader) {
            return std::ranges::find(wanted, loader.known()) != wanted.end();
        });
    };
    using enum api::KnownModrinthLoader;
    if (lists({Forge, Fabric, Quilt, NeoForge, Rift, LiteLoader, ModLoader}))
        return PackageType::Mod;
    if (lists({Bukkit, Spigot, Paper, Sponge, Purpur, Folia}))
        return PackageType::Plugin;
    if (lists({Iris, Optifine}))
        return PackageType::Shader;
    if (lists({Datapack}))
        return PackageType::Datapack;
    if (lists({Minecraft}))
        return PackageType::ResourcePack;
    return std::nullopt;
}

PackageType package_type(api::ProjectType declared, const std::vector<api::ModrinthLoader>& loaders) {
    if (loaders.size() == 1 && loaders.front().known() == Known::Datapack)
        return PackageType::Datapack;
    switch (declared) {
    case api::ProjectType::Other: return type_by_loaders(loaders).value_or(PackageType::Mod);
    case api::ProjectType::Mod: break;
    case api::ProjectType::Modpack: return PackageType::Modpack;
    case api::ProjectType::ResourcePack: return PackageType::ResourcePack;
    case api::ProjectType::Shader: return PackageType::Shader;
    case api::ProjectType::Datapack: return PackageType::Datapack;
    case api::ProjectType::Plugin: return PackageType::Plugin;
    }
    return PackageType::Mod;
}

std::vector<Side> sides_from_modrinth(const api::Project& project, PackageType type) {
    std::vector<Side> sides;
    for (const auto& [side, support] :
         {std::pair{Side::Client, project.client_side}, std::pair{Side::Server, project.server_side}})
        if (support == api::SideSupport::Required || support == api::SideSupport::Optional)
            sides.push_back(side);
    // Single-player worlds run datapacks, whatever the project says of clients.
    if (type == PackageType::Datapack && !sides.empty() && sides.front() != Side::Client)
        sides.insert(sides.begin(), Side::Client);
    return sides;
}

/// Modrinth's times are all in UTC, but their fractions of a second vary in length, or are missing. Without
/// the final "Z" they sort as text.
std::string_view published(const api::Version& version) {
    return without_suffix(version.date_published, "Z");
}

DeclarativeRelations relations_of(const api::Version& version, PackageType type) {
    const bool is_modpack = type == PackageType::Modpack;
    DeclarativeRelations relations;
    for (const auto& [project_id, version_id, kind] : version.dependencies) {
        if (!project_id || *project_id == "none" || kind == api::DependencyType::Other)
            continue;
        std::string reference = std::string{modrinth_repository_id} + ":" + *project_id;
        if (version_id)
            reference += "@~" + *version_id;

        if (kind == api::DependencyType::Optional)
            relations.recommendations.push_back({std::move(reference)});
        else if (kind == api::DependencyType::Incompatible)
            relations.conflicts.push_back(std::move(reference));
        else if (is_modpack)
            relations.bundled.push_back(std::move(reference));
        else if (kind == api::DependencyType::Required)
            relations.dependencies.push_back(std::move(reference));
    }
    for (auto* list : {&relations.dependencies, &relations.bundled, &relations.conflicts})
        std::ranges::sort(*list);
    std::ranges::sort(relations.recommendations);
    return relations;
}

DeclarativeConditionSet conditions_of(const api::Version& version) {
    DeclarativeConditionSet conditions{
        .stability = version.version_type == api::ModrinthVersionType::Release ? PackageStability::Stable
                                                                               : PackageStability::Latest,
        // In a request a "+" would read as "or later".
        .content_versions = DeserListOrSingle<std::string>{replace_all(version.version_number, "+", "-")},
    };
    auto& game_versions = conditions.minecraft_versions.emplace();
    for (const std::string& game_version : version.game_versions)
        game_versions.push_back(VersionPattern::single(game_version));
    auto& loaders = conditions.loaders.emplace();
    for (const api::ModrinthLoader& loader : version.loaders)
        if (const auto match = map_loader(loader))
            loaders.push_back(*match);
    return conditions;
}

bool has(const std::optional<std::string>& digest) {
    return digest && !trim(*digest).empty();
}

/// Only the strongest, since the file is checked against every digest that it comes with.
AddonHashes strongest_digest(const api::Hashes& hashes) {
    if (has(hashes.sha512))
        return {.sha512 = hashes.sha512};
    return {.sha1 = hashes.sha1};
}

/// Nothing for a file with no digest, which could not be checked.
std::optional<DeclarativeAddonVersion> addon_version(const api::Version& version,
                                                     DeclarativeConditionSet conditions, PackageType type) {
    const api::Download& file = version.primary_download();
    if (!has(file.hashes.sha512) && !has(file.hashes.sha1))
        return std::nullopt;
    return DeclarativeAddonVersion{.conditions = std::move(conditions),
                                   .relations = relations_of(version, type),
                                   .filename = file.filename,
                                   .url = file.url,
                                   .version = version.id,
                                   .hashes = strongest_digest(file.hashes)};
}

/// Fills in the addon's versions, and the properties that sum them up.
void add_versions(DeclarativeAddon& addon, PackageProperties& properties,
                  const std::vector<api::Version>& newest_first) {
    const bool has_datapack_beside_mod = addon.kind == PackageType::Mod &&
                                         std::ranges::any_of(newest_first, is_datapack) &&
                                         !std::ranges::all_of(newest_first, is_datapack);
    if (has_datapack_beside_mod)
        properties.features = std::vector<std::string>{datapack_feature};

    std::set<LoaderMatch> loaders;
    std::set<std::string> seen_releases;
    std::vector<std::string> releases;
    for (const api::Version& version : newest_first) {
        if (is_for_proxy(version))
            continue;
        auto conditions = conditions_of(version);
        if (has_datapack_beside_mod && is_datapack(version))
            conditions.features = DeserListOrSingle<std::string>{datapack_feature};

        loaders.insert(conditions.loaders->begin(), conditions.loaders->end());
        if (const std::string& release = conditions.content_versions->front();
            seen_releases.insert(release).second)
            releases.push_back(release);
        if (version.files.empty())
            continue;
        if (auto usable = addon_version(version, std::move(conditions), addon.kind))
            addon.versions.push_back(*std::move(usable));
    }
    properties.content_versions.emplace(releases.rbegin(), releases.rend());
    properties.supported_loaders.emplace(loaders.begin(), loaders.end());
}

DeclarativePackage generate(const api::Project& project, PackageType type,
                            const std::vector<api::Version>& newest_first, std::vector<api::Member> members) {
    DeclarativePackage package{
        .meta = metadata_from_modrinth(project, std::move(members)),
        .properties = {.types = {type},
                       .modrinth_id = project.id,
                       .supported_sides = sides_from_modrinth(project, type)},
    };
    auto& supported_versions = package.properties.supported_versions.emplace();
    for (const std::string& game_version : project.game_versions)
        supported_versions.push_back(VersionPattern::from_str(game_version));

    DeclarativeAddon& addon = package.addons["addon"];
    addon.kind = type;
    if (type == PackageType::Modpack)
        addon.modpack_format = "mrpack";
    add_versions(addon, package.properties, newest_first);
    return package;
}

} // namespace

DeclarativePackage gen_from_modrinth(const api::Project& project, std::vector<api::Version> versions,
                                     std::vector<api::Member> members) {
    std::ranges::stable_sort(versions, std::greater{}, published);
    // Modrinth calls its datapacks mods too.
    const bool is_mod_for_no_loader =
        project.project_type == api::ProjectType::Mod && project.loaders.empty();
    if (project.project_type == api::ProjectType::Other && !type_by_loaders(project.loaders))
        fail("Modrinth project {} is of the type '{}', whose files fit no folder of an instance",
             project.slug.empty() ? project.id : project.slug,
             project.project_type_name);
    const auto type =
        is_mod_for_no_loader ? PackageType::Datapack : package_type(project.project_type, project.loaders);
    return generate(project, type, versions, std::move(members));
}

DeclarativePackage gen_from_search_hit(const api::SearchedProject& hit) {
    api::Project project{.id = hit.id,
                         .slug = hit.slug,
                         .project_type = hit.project_type,
                         .project_type_name = hit.project_type_name,
                         .game_versions = hit.versions,
                         .title = hit.title,
                         .description = hit.description,
                         .icon_url = hit.icon_url,
                         .categories = hit.display_categories,
                         .downloads = hit.downloads};
    if (hit.license)
        project.license = {*hit.license};
    if (hit.gallery) {
        auto& gallery = project.gallery.emplace();
        for (const std::string& url : *hit.gallery)
            gallery.push_back({url, url, url == hit.featured_gallery});
    }

    // A hit has no list of loaders, but may name them among its categories.
    std::vector<api::ModrinthLoader> loaders;
    std::set<LoaderMatch> matches;
    for (const std::string& category : hit.display_categories)
        if (api::ModrinthLoader loader{category}; loader.known()) {
            if (const auto match = map_loader(loader))
                matches.insert(*match);
            loaders.push_back(std::move(loader));
        }
    std::vector<api::Member> members;
    if (hit.author)
        members.push_back({.user = {*hit.author}});
    auto package = generate(project, package_type(hit.project_type, loaders), {}, std::move(members));
    if (!matches.empty())
        package.properties.supported_loaders.emplace(matches.begin(), matches.end());
    return package;
}

} // namespace zorv::pkg
