#pragma once

#include "common/pkg_request.h"
#include "pkg/declarative.h"
#include "pkg/repo/index.h"
#include "pkg/repo/search_results.h"

#include <QVariantMap>

#include <span>

// What the package pages show of a package, in the form that QML reads.

namespace zorv::gui {

/// What a repository warns of: { label, serious }, the serious ones being a danger to the player.
QVariantList flag_tags(const pkg::PackageFlags& flags);

/// { name, author, description, picture, icon, loaders, category, flags }
QVariantMap package_card(const PkgRequest& request, const pkg::PackageMetaAndProps& details);

/// The rows of the side panel: { icon, label } with a `value` or a `link`.
QVariantList package_facts(const PkgRequest& request, const pkg::PackageMetadata& meta);

/// { name, stable, minecraftVersions, loaders, manual, contentVersion }
QVariantMap release_row(const pkg::DeclarativeAddonVersion& release);

/// What the first stable one of `releases` is called, if there is one.
std::optional<std::string> latest_stable(std::span<const pkg::DeclarativeAddonVersion> releases);

/// { label, picture } and, where the repository has valid ones, { color, textColor }.
QVariantMap repository_badge(const std::string& id, const pkg::RepoMetadata& repository);

/// The ids of the loaders that `matches` stand for, each once.
QStringList distinct_loaders(std::span<const LoaderMatch> matches);

/// "999", "1.5K", "2.5M".
QString format_downloads(std::uint32_t count);

} // namespace zorv::gui
