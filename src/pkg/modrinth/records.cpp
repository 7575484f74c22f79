#include "pkg/modrinth/records.h"

#include "base/error.h"
#include "base/json/choice.h"
#include "base/json/record.h"
#include "base/name_table.h"

#include <algorithm>
#include <array>

namespace zorv::pkg::modrinth {
namespace {

constexpr auto loader_names = std::to_array<Named<KnownModrinthLoader>>({
    {"minecraft", KnownModrinthLoader::Minecraft},
    {"forge", KnownModrinthLoader::Forge},
    {"fabric", KnownModrinthLoader::Fabric},
    {"quilt", KnownModrinthLoader::Quilt},
    {"neoforge", KnownModrinthLoader::NeoForge},
    {"rift", KnownModrinthLoader::Rift},
    {"liteloader", KnownModrinthLoader::LiteLoader},
    {"modloader", KnownModrinthLoader::ModLoader},
    {"bukkit", KnownModrinthLoader::Bukkit},
    {"spigot", KnownModrinthLoader::Spigot},
    {"paper", KnownModrinthLoader::Paper},
    {"sponge", KnownModrinthLoader::Sponge},
    {"purpur", KnownModrinthLoader::Purpur},
    {"folia", KnownModrinthLoader::Folia},
    {"iris", KnownModrinthLoader::Iris},
    {"optifine", KnownModrinthLoader::Optifine},
    {"datapack", KnownModrinthLoader::Datapack},
    {"velocity", KnownModrinthLoader::Velocity},
    {"bungeecord", KnownModrinthLoader::BungeeCord},
    {"waterfall", KnownModrinthLoader::Waterfall},
});

/// A value that is either a string, which `from_text` completes, or has the `full` form.
template <class T>
json::Form<T> text_or(std::string_view type, T (*from_text)(const std::string&), json::Form<T> full) {
    return {.read = [=](const json::Value& value) {
        const auto read_text = [&](const json::Value& text) { return from_text(json::expect_string(text)); };
        return json::first_fit<T>(value, type, read_text, full.read);
    }};
}

} // namespace

std::optional<KnownModrinthLoader> ModrinthLoader::known() const {
    return find_named(loader_names, name);
}

const Download& Version::primary_download() const {
    if (files.empty())
        throw Error{"Version has no downloads"};
    const auto primary = std::ranges::find(files, true, &Download::primary);
    return primary == files.end() ? files.front() : *primary;
}

static json::Form<ProjectType> describe(json::Tag<ProjectType>) {
    using enum ProjectType;
    return json::enumeration<ProjectType>("ProjectType",
                                          {{"mod", Mod},
                                           {"modpack", Modpack},
                                           {"resourcepack", ResourcePack},
                                           {"shader", Shader},
                                           {"datapack", Datapack},
                                           {"plugin", Plugin}});
}

static json::Form<SideSupport> describe(json::Tag<SideSupport>) {
    using enum SideSupport;
    return json::enumeration<SideSupport>(
        "SideSupport",
        {{"required", Required}, {"optional", Optional}, {"unsupported", Unsupported}, {"unknown", Unknown}});
}

static json::Form<ModrinthVersionType> describe(json::Tag<ModrinthVersionType>) {
    using enum ModrinthVersionType;
    return json::enumeration<ModrinthVersionType>("ModrinthVersionType",
                                                  {{"release", Release}, {"beta", Beta}, {"alpha", Alpha}});
}

static json::Form<DependencyType> describe(json::Tag<DependencyType>) {
    using enum DependencyType;
    return json::enumeration<DependencyType>("DependencyType",
                                             {{"required", Required},
                                              {"optional", Optional},
                                              {"incompatible", Incompatible},
                                              {"embedded", Embedded}});
}

static json::Form<ModrinthLoader> describe(json::Tag<ModrinthLoader>) {
    const auto known = json::enumeration<KnownModrinthLoader>("KnownModrinthLoader", loader_names);
    const auto read_known = [known](const json::Value& value) {
        return ModrinthLoader{std::string{name_in(loader_names, known.read(value))}};
    };
    return text_or<ModrinthLoader>(
        "ModrinthLoader", [](const std::string& name) { return ModrinthLoader{name}; }, {read_known});
}

static json::Form<License> describe(json::Tag<License>) {
    const auto from_id = [](const std::string& id) { return License{id}; };
    return text_or<License>("License",
                            from_id,
                            json::record("LongLicense",
                                         json::required("id", &License::id),
                                         json::optional("url", &License::url)));
}

static json::Form<GalleryEntry> describe(json::Tag<GalleryEntry>) {
    const auto from_url = [](const std::string& url) { return GalleryEntry{url, url}; };
    return text_or<GalleryEntry>("GalleryEntry",
                                 from_url,
                                 json::record("FullGalleryEntry",
                                              json::required("url", &GalleryEntry::url),
                                              json::required("raw_url", &GalleryEntry::raw_url),
                                              json::required("featured", &GalleryEntry::featured)));
}

static json::Form<DonationLink> describe(json::Tag<DonationLink>) {
    return json::record("DonationLink", json::required("url", &DonationLink::url));
}

json::Form<Project> describe(json::Tag<Project>) {
    return json::record("Project",
                        json::defaulted("id", &Project::id).alias("project_id"),
                        json::defaulted("slug", &Project::slug),
                        json::defaulted("project_type", &Project::project_type),
                        json::defaulted("versions", &Project::versions),
                        json::defaulted("game_versions", &Project::game_versions),
                        json::defaulted("loaders", &Project::loaders),
                        json::defaulted("client_side", &Project::client_side),
                        json::defaulted("server_side", &Project::server_side),
                        json::defaulted("team", &Project::team),
                        json::defaulted("title", &Project::title),
                        json::defaulted("description", &Project::description),
                        json::defaulted("body", &Project::body),
                        json::defaulted("icon_url", &Project::icon_url),
                        json::defaulted("issues_url", &Project::issues_url),
                        json::defaulted("source_url", &Project::source_url),
                        json::defaulted("wiki_url", &Project::wiki_url),
                        json::defaulted("discord_url", &Project::discord_url),
                        json::defaulted("donation_urls", &Project::donation_urls),
                        json::defaulted("license", &Project::license),
                        json::defaulted("gallery", &Project::gallery),
                        json::defaulted("categories", &Project::categories),
                        json::defaulted("downloads", &Project::downloads));
}

static json::Form<User> describe(json::Tag<User>) {
    return json::record("User", json::required("username", &User::username));
}

json::Form<Member> describe(json::Tag<Member>) {
    return json::record("Member",
                        json::required("ordering", &Member::ordering),
                        json::required("user", &Member::user),
                        json::required("team_id", &Member::team_id));
}

static json::Form<Dependency> describe(json::Tag<Dependency>) {
    return json::record("Dependency",
                        json::optional("project_id", &Dependency::project_id),
                        json::optional("version_id", &Dependency::version_id),
                        json::required("dependency_type", &Dependency::dependency_type));
}

static json::Form<Hashes> describe(json::Tag<Hashes>) {
    return json::record("Hashes", json::required("sha512", &Hashes::sha512));
}

static json::Form<Download> describe(json::Tag<Download>) {
    return json::record("Download",
                        json::required("url", &Download::url),
                        json::required("filename", &Download::filename),
                        json::required("primary", &Download::primary),
                        json::required("hashes", &Download::hashes));
}

json::Form<Version> describe(json::Tag<Version>) {
    return json::record("Version",
                        json::required("id", &Version::id),
                        json::required("project_id", &Version::project_id),
                        json::required("name", &Version::name),
                        json::required("version_number", &Version::version_number),
                        json::required("version_type", &Version::version_type),
                        json::required("loaders", &Version::loaders),
                        json::required("files", &Version::files),
                        json::required("game_versions", &Version::game_versions),
                        json::required("dependencies", &Version::dependencies),
                        json::required("featured", &Version::featured),
                        json::required("date_published", &Version::date_published));
}

static json::Form<SearchedProject> describe(json::Tag<SearchedProject>) {
    return json::record("SearchedProject",
                        json::defaulted("id", &SearchedProject::id).alias("project_id"),
                        json::defaulted("slug", &SearchedProject::slug),
                        json::defaulted("project_type", &SearchedProject::project_type),
                        json::defaulted("title", &SearchedProject::title),
                        json::defaulted("description", &SearchedProject::description),
                        json::defaulted("display_categories", &SearchedProject::display_categories),
                        json::defaulted("versions", &SearchedProject::versions),
                        json::defaulted("icon_url", &SearchedProject::icon_url),
                        json::defaulted("gallery", &SearchedProject::gallery),
                        json::defaulted("featured_gallery", &SearchedProject::featured_gallery),
                        json::defaulted("downloads", &SearchedProject::downloads));
}

json::Form<SearchResults> describe(json::Tag<SearchResults>) {
    return json::record("SearchResults",
                        json::required("hits", &SearchResults::hits),
                        json::required("total_hits", &SearchResults::total_hits));
}

} // namespace zorv::pkg::modrinth
