/*
 * Builds a package's metadata from a Modrinth project and the members of its team.
 * metadata_from_modrinth copies the plain fields as they are and hands the others to the helpers
 * above it, which settle the slug, the authors, the support link, the licence text and the
 * categories. The pictures go in last, since they are added to the finished struct. No state is
 * kept between calls.
 */
#include "pkg/modrinth/project_metadata.h"

#include "base/text.h"
#include "config/ids.h"

#include <algorithm>
#include <tuple>

namespace zorv::pkg {
namespace {

namespace api = pkg::modrinth;

/// A Modrinth category with two rows stands for both.
constexpr std::pair<std::string_view, PackageCategory> categories[] = {
    {"adventure", PackageCategory::Adventure},
    {"atmosphere", PackageCategory::Atmosphere},
    {"audio", PackageCategory::Audio},
    {"blocks", PackageCategory::Blocks},
    {"blocks", PackageCategory::Building},
    {"cartoon", PackageCategory::Cartoon},
    {"challenging", PackageCategory::Challenge},
    {"combat", PackageCategory::Combat},
    {"decoration", PackageCategory::Decoration},
    {"decoration", PackageCategory::Building},
    {"economy", PackageCategory::Economy},
    {"entities", PackageCategory::Entities},
    {"equipment", PackageCategory::Equipment},
    {"fantasy", PackageCategory::Fantasy},
    {"fonts", PackageCategory::Fonts},
    {"food", PackageCategory::Food},
    {"game-mechanics", PackageCategory::GameMechanics},
    {"gui", PackageCategory::Gui},
    {"items", PackageCategory::Items},
    {"kitchen-sink", PackageCategory::Extensive},
    {"library", PackageCategory::Library},
    {"lightweight", PackageCategory::Lightweight},
    {"locale", PackageCategory::Language},
    {"magic", PackageCategory::Magic},
    {"minigame", PackageCategory::Minigame},
    {"mobs", PackageCategory::Mobs},
    {"multiplayer", PackageCategory::Multiplayer},
    {"optimization", PackageCategory::Optimization},
    {"realistic", PackageCategory::Realistic},
    {"simplistic", PackageCategory::Simplistic},
    {"social", PackageCategory::Social},
    {"storage", PackageCategory::Storage},
    {"technology", PackageCategory::Technology},
    {"transportation", PackageCategory::Transportation},
    {"tweaks", PackageCategory::Tweaks},
    {"utility", PackageCategory::Utility},
    {"vanilla-like", PackageCategory::VanillaPlus},
    {"worldgen", PackageCategory::Worldgen},
    {"worldgen", PackageCategory::Exploration},
};

// Keeps the order of the names, and skips a name that has no row. The inner loop runs on after a
// match because of the names with two rows: "blocks", "magic" gives Blocks, Building, Magic.
std::vector<PackageCategory> map_categories(const std::vector<std::string>& names) {
    std::vector<PackageCategory> mapped;
    for (const std::string& name : names)
        for (const auto& [known, category] : categories)
            if (known == name)
                mapped.push_back(category);
    return mapped;
}

/// Leaves nothing that means something in a request text.
std::string sanitize_slug(std::string_view slug) {
    // A dot that sanitize_id lets through becomes a dash here, so the replacement has to come
    // second.
    return replace_all(config::sanitize_id(slug), ".", "-");
}

// Sorted by ordering, then by username, so that equal orderings come out the same however the
// members arrived: (1, "bo"), (0, "zed"), (1, "al") gives zed, al, bo.
std::vector<std::string> authors(std::vector<api::Member> members) {
    std::ranges::sort(members, {}, [](const api::Member& member) {
        return std::tie(member.ordering, member.user.username);
    });
    // The usernames are moved out only once the sort is done, as they are part of its key.
    std::vector<std::string> names;
    names.reserve(members.size());
    for (api::Member& member : members)
        names.push_back(std::move(member.user.username));
    return names;
}

// Takes the link whose address sorts first, so the choice does not hang on the order in which they
// were sent. The empty case must return early, because std::ranges::min has no defined result for
// an empty range.
std::optional<std::string> support_link(const std::vector<api::DonationLink>& links) {
    if (links.empty())
        return std::nullopt;
    return std::ranges::min(links, {}, &api::DonationLink::url).url;
}

std::string license_text(const api::License& license) {
    return license.id == "LicenseRef-Custom" ? license.url.value_or("Custom") : license.id;
}

// The gallery is set even when it has no entries, so an empty one stays distinct from none. The
// banner is the first featured picture, else the first picture, and is left alone when there are
// none: a, b (featured), c (featured) gives b.
void add_pictures(PackageMetadata& metadata, const std::vector<api::GalleryEntry>& gallery) {
    auto& images = metadata.gallery.emplace();
    for (const api::GalleryEntry& entry : gallery)
        images.push_back(entry.raw_url);

    if (const auto featured = std::ranges::find_if(gallery, &api::GalleryEntry::featured);
        featured != gallery.end())
        metadata.banner = featured->raw_url;
    else if (!images.empty())
        metadata.banner = images.front();
}

} // namespace

PackageMetadata metadata_from_modrinth(const api::Project& project, std::vector<api::Member> members) {
    PackageMetadata metadata{
        .slug = sanitize_slug(project.slug),
        .name = project.title,
        .description = project.description,
        .long_description = project.body,
        .authors = authors(std::move(members)),
        .support_link = support_link(project.donation_urls),
        .documentation = project.wiki_url,
        .source = project.source_url,
        .issues = project.issues_url,
        .community = project.discord_url,
        // The search sends an empty address for no icon.
        .icon = project.icon_url && !trim(*project.icon_url).empty() ? project.icon_url : std::nullopt,
        .license = license_text(project.license),
        .categories = map_categories(project.categories),
        .downloads = project.downloads,
        .long_description_format = LongDescriptionFormat::Markdown,
    };
    // Without a gallery both the gallery and the banner keep their defaults.
    if (project.gallery)
        add_pictures(metadata, *project.gallery);
    return metadata;
}

} // namespace zorv::pkg
