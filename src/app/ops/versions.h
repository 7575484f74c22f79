#pragma once

#include "app/operation.h"
#include "game/minecraft_version.h"

#include <array>
#include <map>

namespace zorv::app {

/// Version ids, oldest first.
struct FetchMinecraftVersions {
    bool include_snapshots = false;

    static constexpr auto depends_on = InvalidateTarget::Plugins;
    static constexpr std::chrono::minutes fresh_for{30};
    std::vector<std::string> run(Context& context) const;
    bool operator==(const FetchMinecraftVersions&) const = default;
};

/// The id that "latest" or "latest_snapshot" stands for; nothing when that cannot be found out.
struct CanonicalizeVersion {
    game::MinecraftVersion version;
    /// An instance stays on the version that is installed in it.
    std::optional<std::string> instance_id{};

    static constexpr auto depends_on = InvalidateTarget::Instance;
    std::optional<std::string> run(Context& context) const;
    bool operator==(const CanonicalizeVersion&) const = default;
};

/// The catalogue lists each version once more for each of these, as "<version>-<loader>".
inline constexpr auto catalog_loaders =
    std::to_array<std::string_view>({"fabric", "forge", "neoforge", "quilt", "paper", "folia", "sponge"});

struct VersionCatalogEntry {
    std::string name;
    std::optional<std::string> base_version;
    std::optional<std::string> loader;
    /// As in `game::VersionEntry`.
    std::string version_type;
    /// It comes from the game's own folder.
    bool local = false;
};

/// The local versions, then each version of the manifest followed by its loader variants.
struct FetchVersionCatalog {
    static constexpr auto depends_on = InvalidateTarget::Plugins | InvalidateTarget::Versions;
    static constexpr std::chrono::minutes fresh_for{30};
    std::vector<VersionCatalogEntry> run(Context& context) const;
    bool operator==(const FetchVersionCatalog&) const = default;
};

enum class VersionStatus { NotInstalled, Installed, NeedsRepair };

inline constexpr auto versions_or_games = InvalidateTarget::Versions | InvalidateTarget::RunningInstances;

/// By version name. One that is missing is not installed.
struct FetchVersionStatuses {
    static constexpr auto depends_on = versions_or_games;
    std::map<std::string, VersionStatus> run(Context& context) const;
    bool operator==(const FetchVersionStatuses&) const = default;
};

struct FetchInstalledVersions {
    static constexpr auto depends_on = versions_or_games;
    std::vector<std::string> run(Context& context) const;
    bool operator==(const FetchInstalledVersions&) const = default;
};

/// The major version of Java that the latest release needs.
struct FetchRequiredJava {
    std::optional<std::uint16_t> run(Context& context) const;
    bool operator==(const FetchRequiredJava&) const = default;
};

} // namespace zorv::app
