#include "pkg/modrinth/generate.h"

#include "base/error.h"
#include "base/text.h"
#include "pkg/modrinth/project_metadata.h"

#include <algorithm>
#include <functional>
#include <set>

namespace zorv::pkg {
namespace {

namespace api = pkg::modrinth;
using Known = api::KnownModrinthLoader;

/// The feature that chooses the datapack, in a project that offers one beside its mod.
constexpr const char* datapack_feature = "datapack";

/// Loaders that Modrinth names for files that need none of their own: packs for the game itself.
constexpr std::string_view unknown_loaders_of_no_mod[] = {"vanilla", "canvas"};

bool is_loader_of_no_mod(const api::ModrinthLoader& loader) {
    return std::ranges::find(unknown_loaders_of_no_mod, loader.name) != std::end(unknown_loaders_of_no_mod);
}

/// Nothing for what is no mod loader to us, such as a shader loader or the game itself. A loader that
/// Modrinth knows and we do not is one of its own, which no instance of ours runs.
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
    if (!known) {
        if (is_loader_of_no_mod(loader))
            return std::nullopt;
        // Of the same name as one of ours, such as "glowstone", it is that one.
        return LoaderMatch{Loader::from_str(loader.name)};
    }
    const auto found = loaders.find(*known);
    return found == loaders.end() ? std::nullopt : std::optional{found->second};
}

bool lists_loader(const api::Version& version, Known wanted) {
    return std::ranges::any_of(version.loaders, [&](const auto& loader) { return loader.known() == wanted; });
}

bool is_datapack(const api::Version& version) {
    return lists_loader(version, Known::Datapack);
}

/// The game's core shaders and Canvas's pipelines are read from resource packs; only the shader loaders'
/// packs go to their own folder.
bool is_resource_pack_shader(const api::Version& version) {
    return std::ranges::any_of(version.loaders, is_loader_of_no_mod) && !lists_loader(version, Known::Iris) &&
           !lists_loader(version, Known::Optifine);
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

std::optional<PackageType> package_type_named(std::string_view name) {
    switch (api::project_type_named(name)) {
    case api::ProjectType::Mod: return PackageType::Mod;
    case api::ProjectType::Modpack: return PackageType::Modpack;
    case api::ProjectType::ResourcePack: return PackageType::ResourcePack;
    case api::ProjectType::Shader: return PackageType::Shader;
    case api::ProjectType::Datapack: return PackageType::Datapack;
    case api::ProjectType::Plugin: return PackageType::Plugin;
    case api::ProjectType::Other: return std::nullopt;
    }
    return std::nullopt;
}

PackageType package_type(api::ProjectType declared, const std::vector<api::ModrinthLoader>& loaders) {
    if (loaders.size() == 1 && loaders.front().known() == Known::Datapack)
        return PackageType::Datapack;
    switch (declared) {
    case api::ProjectType::Other: return type_by_loaders(loaders).value_or(PackageType::Mod);
    // Modrinth calls its plugins mods too, in all but its search.
    case api::ProjectType::Mod:
        if (type_by_loaders(loaders) == PackageType::Plugin)
            return PackageType::Plugin;
        break;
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
                                   .hashes = strongest_digest(file.hashes),
                                   .size = file.size};
}

constexpr const char* resource_pack_addon = "resource_pack";

/// Fills in the addons' versions, and the properties that sum them up.
void add_versions(DeclarativePackage& package, const std::vector<api::Version>& newest_first) {
    PackageProperties& properties = package.properties;
    DeclarativeAddon& main = package.addons.at("addon");
    const auto addon_of = [&](const api::Version& version) -> DeclarativeAddon& {
        const auto pack = package.addons.find(resource_pack_addon);
        return pack != package.addons.end() && is_resource_pack_shader(version) ? pack->second : main;
    };
    const bool has_datapack_beside_mod = main.kind == PackageType::Mod &&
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
        // A version that names no game version would otherwise fit every instance, since the package text
        // leaves out an empty list of them.
        if (version.files.empty() || version.game_versions.empty())
            continue;
        DeclarativeAddon& addon = addon_of(version);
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
    if (type == PackageType::Shader && std::ranges::any_of(newest_first, is_resource_pack_shader)) {
        if (std::ranges::all_of(newest_first, is_resource_pack_shader)) {
            addon.kind = PackageType::ResourcePack;
        } else {
            // A project that offers both kinds: each instance takes what fits of either.
            addon.optional = true;
            package.addons[resource_pack_addon] = {.kind = PackageType::ResourcePack, .optional = true};
        }
    }
    add_versions(package, newest_first);
    return package;
}

} // namespace

DeclarativePackage gen_from_modrinth(const api::Project& project, std::vector<api::Version> versions,
                                     std::vector<api::Member> members, std::vector<std::string>* warnings) {
    std::ranges::stable_sort(versions, std::greater{}, published);
    const auto name = project.slug.empty() ? project.id : project.slug;
    // The versions newer than the newest that can be installed, which a player will miss.
    bool any_checkable = false;
    std::vector<std::string> unchecked;
    for (const api::Version& version : versions) {
        if (is_for_proxy(version) || version.files.empty())
            continue;
        const auto& hashes = version.primary_download().hashes;
        if (has(hashes.sha512) || has(hashes.sha1)) {
            any_checkable = true;
            break;
        }
        unchecked.push_back(version.version_number);
    }
    if (!any_checkable && !unchecked.empty())
        fail("Modrinth project {} has no version whose file has a digest, and a file that cannot be checked "
             "is "
             "not installed",
             name);
    if (warnings != nullptr)
        for (const auto& number : unchecked)
            warnings->push_back(fmt::format(
                "Modrinth project {} has a newer version, {}, whose file has no digest: it is passed over",
                name,
                number));
    // Modrinth calls its datapacks mods too.
    const bool is_mod_for_no_loader =
        project.project_type == api::ProjectType::Mod && project.loaders.empty();
    // A project with no versions yet is of the type "project".
    if (project.project_type == api::ProjectType::Other && project.project_type_name != "project" &&
        !type_by_loaders(project.loaders))
        fail("Modrinth project {} is of the type '{}', whose files fit no folder of an instance",
             name,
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
                         .client_side = hit.client_side,
                         .server_side = hit.server_side,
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
    // The search alone tells plugins and datapacks from mods.
    std::vector<PackageType> types;
    for (const std::string& name : hit.all_project_types)
        if (const auto type = package_type_named(name);
            type && std::ranges::find(types, *type) == types.end())
            types.push_back(*type);
    auto package = generate(project,
                            types.empty() ? package_type(hit.project_type, loaders) : types.front(),
                            {},
                            std::move(members));
    if (!types.empty())
        package.properties.types = types;
    if (!matches.empty())
        package.properties.supported_loaders.emplace(matches.begin(), matches.end());
    return package;
}

} // namespace zorv::pkg
