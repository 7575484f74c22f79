/*
 * Describes to the JSON reader how Modrinth's records look, and what to do where they are
 * incomplete. Each describe overload gives the form of one type, and a record's members are read
 * through the forms of their own types unless `with` names another. The helpers in the unnamed
 * namespace wrap one form in another to decide what becomes of a null, an unknown name or a broken
 * element. What identifies a version, a file or a team member is refused when null, while most
 * other members fall back to a default. A project's type is worked out last, from the name that
 * was read.
 */
#include "pkg/modrinth/records.h"

#include "base/error.h"
#include "base/json/choice.h"
#include "base/json/record.h"
#include "base/name_table.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace zorv::pkg::modrinth {
namespace {

// Used in both directions: known() goes from name to value, and the form of ModrinthLoader from
// value back to name. A loader missing here can still be read, as its text is kept, but it has no
// known value.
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
    // Only `read` and `reach` are taken from `full`; a writer that it may have is not carried
    // over. The lambda holds `type` as a view, so the text behind it must outlive the form, as a
    // literal does.
    return {.read =
                [=](const json::Value& value) {
                    // A value that is not a string fails here, which leaves it to the full form.
                    const auto read_text = [&](const json::Value& text) {
                        return from_text(json::expect_string(text));
                    };
                    return json::first_fit<T>(value, type, read_text, full.read);
                },
            .reach = full.reach};
}

/// Null, which Modrinth sends for much that it leaves out, reads as the member's default.
template <class M>
json::Form<M>
null_as_default(json::Form<M> form = {&json::read<M>, &json::write<M>, {}, {}, &json::reach_of<M>}) {
    // Covers a key that is present with null; a key that is absent is the business of
    // json::defaulted or json::required around it. The value is M{}, so null gives an empty
    // string, an empty list, false or 0. Without an argument the wrapped form is the plain one for
    // M, and a caller passes its own to keep special reading.
    return {
        .read = [read = form.read](const json::Value& value) { return value.is_null() ? M{} : read(value); },
        .write = form.write,
        .reach = form.reach};
}

/// What a record cannot do without, where null would be Modrinth's fault: told in words, not the reader's.
template <class M>
json::Form<M> not_null(std::string_view record, std::string_view key) {
    // Both views are kept in the form and used when it reads, so they must outlive it; the callers
    // pass literals.
    return {.read =
                [=](const json::Value& value) {
                    // Has to come before the read, which would otherwise meet the null first and
                    // report it in its own terms. For the id of a version the message is "Modrinth
                    // sent null for the `id` of a version". A wrong kind other than null is still
                    // left to the reader.
                    if (value.is_null())
                        json::refuse(value,
                                     fmt::format("Modrinth sent null for the `{}` of a {}", key, record));
                    return json::read<M>(value);
                },
            .write = &json::write<M>,
            .reach = &json::reach_of<M>};
}

/// Modrinth may add names to its enumerations; what is none of ours, or null, reads as `other`.
template <class T>
json::Form<T> open_enumeration(json::Form<T> known, T other) {
    // Forgives unknown names, not wrong kinds: for SideSupport, "maybe" and null both read as
    // Unknown, while a number goes to the known form and meets whatever that makes of it.
    return {.read =
                [=](const json::Value& value) {
                    if (value.is_null())
                        return other;
                    // Outside `attempt`, so that a failure on something other than a string
                    // reaches the caller instead of turning into `other`.
                    if (value.as<std::string>() == nullptr)
                        return known.read(value);
                    // Set before the attempt, and overwritten only if the read succeeds, so a
                    // failed one leaves `other` in place.
                    T read = other;
                    std::ignore = attempt([&] { read = known.read(value); });
                    return read;
                },
            .write = known.write,
            .reach = known.reach};
}

/// A list whose elements that are null or do not read are left out, for what a project can do without.
template <class T>
json::Form<std::vector<T>> lenient_list() {
    // The leniency is for the elements alone: a value that is neither null nor an array is still
    // refused. As donation links, [{"url": "a"}, null, {}] gives the one link "a", since the last
    // lacks its required address.
    return {.read =
                [](const json::Value& value) {
                    std::vector<T> items;
                    if (value.is_null())
                        return items;
                    // Each element has its own attempt, so one failure does not end the loop. The
                    // read finishes before push_back adds anything, so a failed element leaves no
                    // trace, and the others keep their order.
                    for (const json::Value& element : json::expect_array(value))
                        if (!element.is_null())
                            std::ignore = attempt([&] { items.push_back(json::read<T>(element)); });
                    return items;
                },
            .reach = &json::reach_of<std::vector<T>>};
}

// Searched by name in project_type_named and by type in project_type_text. Both stop at the first
// match, so a second row for a type would not be used for its name.
constexpr std::pair<std::string_view, ProjectType> project_type_names[] = {
    {"mod", ProjectType::Mod},
    {"modpack", ProjectType::Modpack},
    {"resourcepack", ProjectType::ResourcePack},
    {"shader", ProjectType::Shader},
    {"datapack", ProjectType::Datapack},
    {"plugin", ProjectType::Plugin},
};

/// The name of a type, which a `{"plugin": null}` also gives.
json::Form<std::string> project_type_text() {
    // Gives text and not the enumeration, so that a type missing from the table keeps its name:
    // "world" stays "world" here, and typed_by_name then makes its type Other.
    const auto known = json::enumeration<ProjectType>("ProjectType", project_type_names);
    return {.read = [known](const json::Value& value) -> std::string {
                if (value.is_null())
                    return "mod";
                // Any string is taken as it stands, before the known form could refuse it.
                if (value.as<std::string>() != nullptr)
                    return json::expect_string(value);
                const auto type = known.read(value);
                // What is left is the object form, which `known` turns into a value of the table;
                // the loop finds its name again, so {"plugin": null} gives "plugin".
                for (const auto& [name, item] : project_type_names)
                    if (item == type)
                        return std::string{name};
                return "mod";
            },
            .write = &json::write<std::string>,
            .reach = known.reach};
}

/// Reads with `form`, then sets the type from its name.
template <class T>
json::Form<T> typed_by_name(json::Form<T> form) {
    // T needs both a project_type_name and a project_type. Only the name is read from the JSON,
    // and the type follows from it here, so the two agree after a read. Code that later changes
    // the name must set the type again.
    return {.read =
                [read = form.read](const json::Value& value) {
                    // The whole record must be read first, because the name may come from the
                    // document or from the member's default.
                    T item = read(value);
                    item.project_type = project_type_named(item.project_type_name);
                    return item;
                },
            .write = form.write,
            .reach = form.reach};
}

} // namespace

// The match is exact, case included: "mod" gives Mod, but "Mod" gives Other.
ProjectType project_type_named(std::string_view name) {
    for (const auto& [known, type] : project_type_names)
        if (known == name)
            return type;
    return ProjectType::Other;
}

// Looked up from the name on each call, so there is no second value to keep in step with it.
std::optional<KnownModrinthLoader> ModrinthLoader::known() const {
    return find_named(loader_names, name);
}

// The first file marked primary, or the first file when none is: a, b (primary) gives b, and a, b
// with no mark gives a. The reference points into `files`, so it lasts only as long as the version
// lives and that list is not changed.
const Download& Version::primary_download() const {
    // Both the search's fallback and files.front() need at least one file. A version read with
    // null for its files ends up here.
    if (files.empty())
        throw Error{"Version has no downloads"};
    const auto primary = std::ranges::find(files, true, &Download::primary);
    return primary == files.end() ? files.front() : *primary;
}

// Null or a name not listed is Unknown, the same as when Modrinth says "unknown" itself.
static json::Form<SideSupport> describe(json::Tag<SideSupport>) {
    using enum SideSupport;
    return open_enumeration(json::enumeration<SideSupport>("SideSupport",
                                                           {{"required", Required},
                                                            {"optional", Optional},
                                                            {"unsupported", Unsupported},
                                                            {"unknown", Unknown}}),
                            Unknown);
}

// An unlisted type counts as Alpha, so that it does not pass for a release or a beta.
static json::Form<ModrinthVersionType> describe(json::Tag<ModrinthVersionType>) {
    using enum ModrinthVersionType;
    return open_enumeration(
        json::enumeration<ModrinthVersionType>("ModrinthVersionType",
                                               {{"release", Release}, {"beta", Beta}, {"alpha", Alpha}}),
        Alpha);
}

// An unlisted kind becomes Other, so that it is not mistaken for a dependency that is required or
// one that is incompatible.
static json::Form<DependencyType> describe(json::Tag<DependencyType>) {
    using enum DependencyType;
    return open_enumeration(json::enumeration<DependencyType>("DependencyType",
                                                              {{"required", Required},
                                                               {"optional", Optional},
                                                               {"incompatible", Incompatible},
                                                               {"embedded", Embedded}}),
                            Other);
}

// A string becomes the loader's name unchecked, so a loader that the table lacks is kept. The
// other form goes through the enumeration and is turned back into its name, so that "fabric" and
// {"fabric": null} give equal names.
static json::Form<ModrinthLoader> describe(json::Tag<ModrinthLoader>) {
    const auto known = json::enumeration<KnownModrinthLoader>("KnownModrinthLoader", loader_names);
    const auto read_known = [known](const json::Value& value) {
        return ModrinthLoader{std::string{name_in(loader_names, known.read(value))}};
    };
    return text_or<ModrinthLoader>("ModrinthLoader",
                                   [](const std::string& name) { return ModrinthLoader{name}; },
                                   {.read = read_known, .reach = known.reach});
}

// "MIT" alone gives a licence with that id and no address. In the long form a null or absent id is
// not refused but leaves the id at its default, and the address may be missing.
static json::Form<License> describe(json::Tag<License>) {
    const auto from_id = [](const std::string& id) { return License{id}; };
    return text_or<License>(
        "License",
        from_id,
        json::record("LongLicense",
                     json::defaulted("id", &License::id).with(null_as_default<std::string>()),
                     json::optional("url", &License::url)));
}

// An entry is either an address alone, which then serves as both url and raw_url, or an object in
// which only `url` is required.
static json::Form<GalleryEntry> describe(json::Tag<GalleryEntry>) {
    const auto from_url = [](const std::string& url) { return GalleryEntry{url, url}; };
    const json::Form<GalleryEntry> full =
        json::record("FullGalleryEntry",
                     json::required("url", &GalleryEntry::url),
                     json::defaulted("raw_url", &GalleryEntry::raw_url).with(null_as_default<std::string>()),
                     json::defaulted("featured", &GalleryEntry::featured).with(null_as_default<bool>()));
    // Fills raw_url in after the read, when `url` is known. One test is enough for an absent and a
    // null raw_url, as null reads as empty: {"url": "u", "raw_url": null} gives "u" for both.
    // metadata_from_modrinth takes its pictures from raw_url alone and relies on this.
    const auto with_full_size = [read = full.read](const json::Value& value) {
        auto entry = read(value);
        if (entry.raw_url.empty())
            entry.raw_url = entry.url;
        return entry;
    };
    return text_or<GalleryEntry>("GalleryEntry", from_url, {.read = with_full_size, .reach = full.reach});
}

/// A gallery, null or absent for none, in which a picture that does not read is left out.
static json::Form<std::optional<std::vector<GalleryEntry>>> gallery_form() {
    // Null gives no gallery, but [] gives one without pictures, and so does a list in which no
    // picture reads. The null test must come first, since lenient_list would make an empty list of
    // it.
    return {.read = [](const json::Value& value) -> std::optional<std::vector<GalleryEntry>> {
                if (value.is_null())
                    return std::nullopt;
                return lenient_list<GalleryEntry>().read(value);
            },
            .reach = &json::reach_of<std::vector<GalleryEntry>>};
}

// The address has to be required here: that makes a link without one fail to read, and
// lenient_list drops what fails.
static json::Form<DonationLink> describe(json::Tag<DonationLink>) {
    return json::record("DonationLink", json::required("url", &DonationLink::url));
}

/// Without one that has no address, which is no link.
static json::Form<std::vector<DonationLink>> donation_links() {
    return lenient_list<DonationLink>();
}

// Every member is defaulted, so a document with few of the keys still reads; a caller that needs
// an id or a slug has to look whether it is empty. The id may also come under "project_id". The
// two sides need no null_as_default, as the form of SideSupport already turns null into Unknown.
json::Form<Project> describe(json::Tag<Project>) {
    using S = std::string;
    using Texts = std::vector<std::string>;
    return typed_by_name<Project>(json::record(
        "Project",
        json::defaulted("id", &Project::id).alias("project_id").with(null_as_default<S>()),
        json::defaulted("slug", &Project::slug).with(null_as_default<S>()),
        json::defaulted("project_type", &Project::project_type_name).with(project_type_text()),
        json::defaulted("versions", &Project::versions).with(null_as_default<Texts>()),
        json::defaulted("game_versions", &Project::game_versions).with(null_as_default<Texts>()),
        json::defaulted("loaders", &Project::loaders).with(null_as_default<std::vector<ModrinthLoader>>()),
        json::defaulted("client_side", &Project::client_side),
        json::defaulted("server_side", &Project::server_side),
        json::defaulted("team", &Project::team).with(null_as_default<S>()),
        json::defaulted("title", &Project::title).with(null_as_default<S>()),
        json::defaulted("description", &Project::description).with(null_as_default<S>()),
        json::defaulted("body", &Project::body),
        json::defaulted("icon_url", &Project::icon_url),
        json::defaulted("issues_url", &Project::issues_url),
        json::defaulted("source_url", &Project::source_url),
        json::defaulted("wiki_url", &Project::wiki_url),
        json::defaulted("discord_url", &Project::discord_url),
        json::defaulted("donation_urls", &Project::donation_urls).with(donation_links()),
        json::defaulted("license", &Project::license).with(null_as_default<License>()),
        json::defaulted("gallery", &Project::gallery).with(gallery_form()),
        json::defaulted("categories", &Project::categories).with(null_as_default<Texts>()),
        json::defaulted("downloads", &Project::downloads).with(null_as_default<std::uint32_t>())));
}

// The username is what names an author and orders those of equal ordering, so neither its absence
// nor null is accepted.
static json::Form<User> describe(json::Tag<User>) {
    return json::record("User",
                        json::required("username", &User::username)
                            .with(not_null<std::string>("team member's user", "username")));
}

json::Form<Member> describe(json::Tag<Member>) {
    return json::record(
        "Member",
        json::defaulted("ordering", &Member::ordering)
            .with({.read =
                       [](const json::Value& value) {
                           // Null takes the value that Member itself starts with, as an absent key
                           // does. null_as_default would give 0 instead, whatever that initial
                           // value is.
                           return value.is_null() ? Member{}.ordering : json::read<std::int32_t>(value);
                       },
                   .reach = &json::Reach::kind}),
        json::required("user", &Member::user).with(not_null<User>("team member", "user")),
        json::required("team_id", &Member::team_id).with(not_null<std::string>("team member", "team_id")));
}

// Either id may be missing, as a dependency can be named by its version alone. The type's key must
// be there, but null or an unlisted name in it reads as Other.
static json::Form<Dependency> describe(json::Tag<Dependency>) {
    return json::record("Dependency",
                        json::optional("project_id", &Dependency::project_id),
                        json::optional("version_id", &Dependency::version_id),
                        json::required("dependency_type", &Dependency::dependency_type));
}

// The array form goes by position, so the order of the members matters: sha512 is the first, and
// the one that is counted.
static json::Form<Hashes> describe(json::Tag<Hashes>) {
    return json::record(
               "Hashes", json::optional("sha512", &Hashes::sha512), json::optional("sha1", &Hashes::sha1))
        .array_form_of_first(1);
}

// The first four members, url, filename, primary and hashes, are the ones counted for the array
// form, with size after them. Reordering them would change what such an array means. In the object
// form the `hashes` key must be present, though null in it gives a Hashes with no digest.
static json::Form<Download> describe(json::Tag<Download>) {
    return json::record("Download",
                        json::required("url", &Download::url).with(not_null<std::string>("file", "url")),
                        json::required("filename", &Download::filename)
                            .with(not_null<std::string>("file", "filename")),
                        json::defaulted("primary", &Download::primary).with(null_as_default<bool>()),
                        // Null is no digest, and a file without one is refused where it would be installed.
                        json::required("hashes", &Download::hashes).with(null_as_default<Hashes>()),
                        json::defaulted("size", &Download::size))
        .array_form_of_first(4);
}

// Three degrees of strictness are used. A required member with not_null must be there and have a
// value; a required one with null_as_default must have its key, though null will do; a defaulted
// one may be absent altogether. So "files": null gives a version without files, while a document
// with no "files" key is refused. A null version_type needs nothing extra, as its own form reads
// it as Alpha.
json::Form<Version> describe(json::Tag<Version>) {
    using S = std::string;
    // Null is none for what a version may lack; its identity it cannot.
    return json::record(
        "Version",
        json::required("id", &Version::id).with(not_null<S>("version", "id")),
        json::required("project_id", &Version::project_id).with(not_null<S>("version", "project_id")),
        json::required("name", &Version::name).with(null_as_default<S>()),
        json::required("version_number", &Version::version_number)
            .with(not_null<S>("version", "version_number")),
        json::required("version_type", &Version::version_type),
        json::required("loaders", &Version::loaders).with(null_as_default<std::vector<ModrinthLoader>>()),
        json::required("files", &Version::files).with(null_as_default<std::vector<Download>>()),
        json::required("game_versions", &Version::game_versions).with(null_as_default<std::vector<S>>()),
        json::defaulted("dependencies", &Version::dependencies)
            .with(null_as_default<std::vector<Dependency>>()),
        json::required("featured", &Version::featured).with(null_as_default<bool>()),
        json::required("date_published", &Version::date_published).with(null_as_default<S>()));
}

// A hit of the search, read like a project with the type set from its name. The first eleven
// members, up to downloads, are counted for the array form, so a new member belongs after them or
// the count and the positions have to change too.
static json::Form<SearchedProject> describe(json::Tag<SearchedProject>) {
    using S = std::string;
    using Texts = std::vector<std::string>;
    return typed_by_name<SearchedProject>(
        json::record(
            "SearchedProject",
            json::defaulted("id", &SearchedProject::id).alias("project_id").with(null_as_default<S>()),
            json::defaulted("slug", &SearchedProject::slug).with(null_as_default<S>()),
            json::defaulted("project_type", &SearchedProject::project_type_name).with(project_type_text()),
            json::defaulted("title", &SearchedProject::title).with(null_as_default<S>()),
            json::defaulted("description", &SearchedProject::description).with(null_as_default<S>()),
            json::defaulted("display_categories", &SearchedProject::display_categories)
                .with(null_as_default<Texts>()),
            json::defaulted("versions", &SearchedProject::versions).with(null_as_default<Texts>()),
            json::defaulted("icon_url", &SearchedProject::icon_url),
            json::defaulted("gallery", &SearchedProject::gallery),
            json::defaulted("featured_gallery", &SearchedProject::featured_gallery),
            json::defaulted("downloads", &SearchedProject::downloads).with(null_as_default<std::uint32_t>()),
            json::defaulted("author", &SearchedProject::author),
            json::defaulted("license", &SearchedProject::license),
            json::defaulted("all_project_types", &SearchedProject::all_project_types)
                .with(null_as_default<Texts>()),
            json::defaulted("client_side", &SearchedProject::client_side),
            json::defaulted("server_side", &SearchedProject::server_side))
            .array_form_of_first(11));
}

// Both keys must be present. With null in each the result is an empty list and a total of 0. The
// hits are not read through lenient_list, so one that does not read is not quietly left out.
json::Form<SearchResults> describe(json::Tag<SearchResults>) {
    return json::record(
        "SearchResults",
        // Null for a search that found nothing.
        json::required("hits", &SearchResults::hits).with(null_as_default<std::vector<SearchedProject>>()),
        json::required("total_hits", &SearchResults::total_hits).with(null_as_default<std::uint64_t>()));
}

} // namespace zorv::pkg::modrinth
