#pragma once

#include "base/json/form.h"
#include "base/safe_paths.h"
#include "common/package_kinds.h"
#include "common/pkg_request.h"
#include "config/package_entries.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zorv::pkg {

/// The digests of an addon's file, in hexadecimal.
struct AddonHashes {
    std::optional<std::string> sha256{};
    std::optional<std::string> sha512{};
    std::optional<std::string> sha1{};

    /// Packages and lock files leave such hashes out, even when they hold a SHA-1.
    bool lacks_strong_digest() const { return !sha256 && !sha512; }

    bool operator==(const AddonHashes&) const = default;
};

/// An addon as a package or a plugin states it, before any check.
struct AddonInstructionData {
    std::string id{};
    std::optional<std::string> file_name{};
    AddonKind kind = AddonKind::Mod;
    std::optional<std::string> url{};
    std::optional<std::string> path{};
    std::optional<std::string> version{};
    std::optional<std::string> modpack_format{};
    AddonHashes hashes{};
    bool is_manual = false;
    /// Of the file, in bytes, where its source states it.
    std::optional<std::uint64_t> size{};
};

struct LocalAddon {
    fs::path path{};
};

struct RemoteAddon {
    std::string url{};
};

using AddonLocation = std::variant<LocalAddon, RemoteAddon>;

/// One file that a package installs. Its id, file name, version and hashes are each safe as a path component.
struct PackageAddon {
    std::string id{};
    std::string file_name{};
    AddonKind kind = AddonKind::Mod;
    AddonLocation location{};
    std::optional<std::string> version{};
    std::optional<std::string> modpack_format{};
    AddonHashes hashes{};
    PkgRequest package{};
    /// The player has to download the file by hand.
    bool is_manual = false;
    /// A download is held to it; without it, the file may be as large as any.
    std::optional<std::uint64_t> size{};
};

/// Checks `data` and names the file if it has no name. Only an elevated package may use a local path.
PackageAddon create_addon(AddonInstructionData data, const PkgRequest& package,
                          config::EvalPermissions permissions);

/// Whether the name ends in ".jar" for mods and plugins, or in ".zip" for the rest.
bool addon_file_has_expected_extension(AddonKind kind, std::string_view file_name);

json::Form<AddonHashes> describe(json::Tag<AddonHashes>);
json::Form<AddonInstructionData> describe(json::Tag<AddonInstructionData>);

} // namespace zorv::pkg
