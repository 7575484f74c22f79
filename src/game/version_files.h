#pragma once

#include "common/job.h"
#include "game/client_meta.h"
#include "game/install_context.h"
#include "game/version_manifest.h"

#include <memory>
#include <string>
#include <string_view>

namespace zorv::game {

struct AssetIndex;

/// A version whose metadata is at hand. Copies are cheap.
struct LoadedVersion {
    std::string id;
    std::shared_ptr<const ClientMeta> meta;
    std::shared_ptr<const VersionManifestAndList> versions;
    /// How thoroughly its files are to be checked.
    UpdateDepth depth = UpdateDepth::Shallow;
    bool verifies_present = false;

    UpdateManager updates() const { return {depth, verifies_present}; }
};

/// The version's metadata, from its stored copy if the update allows that.
ClientMeta obtain_client_meta(std::string_view id, const VersionManifest& manifest,
                              const InstallContext& context, const Job& job);

/// The last file of a zipped version document, refused past `most` bytes, in which it is held too.
std::string last_file_of_zip(std::string bytes, std::uint64_t most);

/// The context of a failure of the client JAR, which tells it from one of the libraries or assets.
inline constexpr std::string_view game_jar_failure = "Failed to get the game JAR file";

/// Fetches what the version lacks of its client JAR, libraries and assets in one batch, largest first, and
/// then unpacks its native code. Each file is checked as it arrives, in memory that the transfer limit
/// bounds.
/// Gives the asset index, which is empty when the version has none.
AssetIndex install_version_files(const LoadedVersion& version, const InstallContext& context, const Job& job);

/// Fetches the logging configuration to `log_config_path`, if the metadata names one.
void obtain_log_config(const LoadedVersion& version, const InstallContext& context, const Job& job);

} // namespace zorv::game
