#pragma once

#include "common/job.h"
#include "game/install_context.h"
#include "game/minecraft_version.h"
#include "game/version_entry.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorv::game {

struct LatestVersions {
    std::string release;
    std::string snapshot;
};

struct VersionManifest {
    std::optional<LatestVersions> latest;
    /// Newest first.
    std::vector<VersionEntry> versions;

    /// The id that is meant. Nothing for a latest version when the manifest names none.
    std::optional<std::string> resolve(const MinecraftVersion& version) const;
    const VersionEntry* find(std::string_view id) const;
};

struct VersionManifestAndList {
    /// An extra version takes the place of the one with its id, or else becomes the newest.
    VersionManifestAndList(VersionManifest official, std::span<const VersionEntry> extra_versions);

    /// Whether both versions are known and `id` is not the later one.
    bool is_at_most(std::string_view id, std::string_view boundary) const;

    VersionManifest manifest;
    /// Every id, oldest first: the order that version patterns go by.
    std::vector<std::string> list;
};

/// The manifest with the extra versions in it: the stored one if that has `requested`, else a fresh one. When
/// none can be downloaded, the stored one serves after all, unless the update is forced.
VersionManifestAndList obtain_version_manifest(const std::optional<MinecraftVersion>& requested,
                                               std::span<const VersionEntry> extra_versions,
                                               const InstallContext& context, const Job& job);

json::Form<LatestVersions> describe(json::Tag<LatestVersions>);
json::Form<VersionManifest> describe(json::Tag<VersionManifest>);

} // namespace zorv::game
