/*
 * Turns package metadata, releases and repository data into the maps and lists that QML displays.
 * Optional fields become empty text, a fallback or a row left out, so views need not deal with
 * missing values. The functions keep no state; cards and badges share flag_tags(),
 * expanded_loaders() and the other small helpers here as needed.
 */
#include "gui/packages/package_presentation.h"

#include "gui/loader_ids.h"
#include "gui/pictures/assets.h"
#include "gui/qt_text.h"
#include "gui/theme/palette.h"

#include <QColor>

namespace zorv::gui {
namespace {

using Release = pkg::DeclarativeAddonVersion;

constexpr qsizetype loaders_on_a_card = 2;
constexpr qsizetype most_version_tags = 3;

QString or_empty(const std::optional<std::string>& text) {
    return to_qt(text.value_or(""));
}

// One match can stand for several loaders, so the result may be longer than the input and may
// repeat ids.
QStringList expanded_loaders(std::span<const LoaderMatch> matches) {
    QStringList ids;
    for (const auto& match : matches)
        ids += to_loader_ids(match.expand());
    return ids;
}

/// "game_mechanics" as "GameMechanics".
QString category_tag(PackageCategory category) {
    QString tag;
    // Each word needs at least one character, as front() is taken from it.
    for (const auto& word : to_qt(to_string(category)).split('_'))
        tag += word.front().toUpper() + word.mid(1);
    return tag;
}

bool is_stable(const Release& release) {
    // Anything but Latest counts as stable, not just a release explicitly marked so.
    return release.conditions.stability != PackageStability::Latest;
}

std::optional<std::string> name_of(const Release& release) {
    // The first content version takes precedence over the release's own version; the result is
    // empty only if there are no content versions and no version is set.
    return release.content_versions().empty() ? release.version : release.content_versions().front();
}

QStringList minecraft_version_tags(const Release& release) {
    QStringList tags;
    if (const auto& patterns = release.conditions.minecraft_versions)
        for (const auto& pattern : *patterns)
            tags.append(to_qt(pattern.to_string()));
    // Five patterns become the first three and "...", four tags in all; exactly three are shown
    // unchanged.
    if (tags.size() > most_version_tags)
        tags = tags.first(most_version_tags) + QStringList{"..."};
    return tags;
}

} // namespace

QVariantList flag_tags(const pkg::PackageFlags& flags) {
    QVariantList tags;
    for (const auto flag : flags) {
        // The serious mark separates insecure and malicious packages from those that are merely
        // outdated or deprecated.
        const auto tag = [&](const char* label, bool serious) {
            tags.append(QVariantMap{{"label", label}, {"serious", serious}});
        };
        switch (flag) {
            using enum pkg::PackageFlag;
        case OutOfDate: tag("Out of date", false); break;
        case Deprecated: tag("Deprecated", false); break;
        case Insecure: tag("Insecure", true); break;
        case Malicious: tag("Malicious", true); break;
        }
    }
    return tags;
}

QVariantMap package_card(const PkgRequest& request, const pkg::PackageMetaAndProps& details) {
    // Both meta and props are dereferenced unchecked, so the caller must pass details that have
    // them.
    const auto& meta = *details.meta;
    const auto loaders =
        expanded_loaders(details.props->supported_loaders.value_or(std::vector<LoaderMatch>{}));
    // An optional list can be present yet empty, and front() below needs an element.
    const bool has_author = meta.authors && !meta.authors->empty();
    const bool has_category = meta.categories && !meta.categories->empty();
    // The banner is preferred as the picture, with the icon standing in for it. The picture goes
    // through webSource(), while the icon is passed on as the plain address.
    return {{"name", to_qt(meta.name.value_or(request.id))},
            {"author", has_author ? "by " + to_qt(meta.authors->front()) : QString{}},
            {"description", or_empty(meta.description)},
            {"picture", Assets::webSource(or_empty(meta.banner ? meta.banner : meta.icon))},
            {"icon", or_empty(meta.icon)},
            {"loaders", QStringList{loaders.mid(0, loaders_on_a_card)}},
            {"category", has_category ? category_tag(meta.categories->front()) : QString{}},
            {"flags", flag_tags(details.flags)}};
}

QVariantList package_facts(const PkgRequest& request, const pkg::PackageMetadata& meta) {
    QVariantList rows;
    const auto fact = [&](const char* icon, const char* label, const QString& value) {
        rows.append(QVariantMap{{"icon", icon}, {"label", label}, {"value", value}});
    };
    // Rows made here carry "link" where fact() sets "value", so a view can tell the two apart by
    // key. An absent address adds no row.
    const auto link = [&](const char* icon, const char* label, const std::optional<std::string>& address) {
        if (address)
            rows.append(QVariantMap{{"icon", icon}, {"label", label}, {"link", to_qt(*address)}});
    };

    // Rows appear in the order they are added. The ID is unconditional, so the list is never
    // empty.
    fact("hashtag", "ID", to_qt(request.text()));
    if (meta.authors && meta.authors->size() == 1)
        fact("user", "Author", to_qt(meta.authors->front()));
    else if (meta.authors && !meta.authors->empty())
        fact("multiple_users", "Authors", to_qt_list(*meta.authors).join("  "));
    link("heart", "Support", meta.support_link);
    if (meta.downloads)
        fact("download", "Downloads", format_downloads(*meta.downloads));
    link("globe", "Website", meta.website);
    link("multiple_users", "Community", meta.community);
    link("book", "Documentation", meta.documentation);
    link("curly_braces", "Source Code", meta.source);
    link("warning", "Issues", meta.issues);
    if (meta.license)
        fact("key", "License", to_qt(*meta.license));
    return rows;
}

QVariantMap release_row(const Release& release) {
    // No loader condition gives an empty list, just as absent game versions do.
    const auto& loaders = release.conditions.loaders;
    const auto content_versions = release.content_versions();
    return {{"name", to_qt(name_of(release).value_or("idk"))},
            {"stable", is_stable(release)},
            {"minecraftVersions", minecraft_version_tags(release)},
            {"loaders", loaders ? distinct_loaders(*loaders) : QStringList{}},
            {"manual", release.is_manual},
            {"contentVersion", content_versions.empty() ? QString{} : to_qt(content_versions.front())}};
}

std::optional<std::string> latest_stable(std::span<const Release> releases) {
    // Returns the first match, so it is the latest only if the releases come newest first. A
    // stable release without a name is passed over.
    for (const auto& release : releases)
        if (auto name = name_of(release); name && is_stable(release))
            return name;
    return std::nullopt;
}

QVariantMap repository_badge(const std::string& id, const pkg::RepoMetadata& repository) {
    QVariantMap badge{{"label", to_qt(repository.name.value_or(id))},
                      {"picture", Assets::webSource(or_empty(repository.icon))}};
    const auto add_color = [&](const char* key, const std::optional<std::string>& text) {
        // A colour that is absent or yields zero from parse_color() leaves its key out, so the
        // view can tell that none was given.
        if (const auto argb = parse_color(text.value_or("")))
            badge[key] = QColor::fromRgba(argb);
    };
    add_color("color", repository.color);
    add_color("textColor", repository.text_color);
    return badge;
}

QStringList distinct_loaders(std::span<const LoaderMatch> matches) {
    auto ids = expanded_loaders(matches);
    // Matches can overlap once expanded; the first occurrence of each id stays in place.
    ids.removeDuplicates();
    return ids;
}

QString format_downloads(std::uint32_t count) {
    // The larger unit is tested first, or millions would be shown in thousands. One decimal is
    // kept: 1234567 gives "1.2M", 1500 gives "1.5K" and 999 stays "999".
    if (count >= 1'000'000)
        return QString::number(count / 1e6, 'f', 1) + 'M';
    if (count >= 1'000)
        return QString::number(count / 1e3, 'f', 1) + 'K';
    return QString::number(count);
}

} // namespace zorv::gui
