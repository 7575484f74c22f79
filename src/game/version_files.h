#pragma once

#include "common/job.h"
#include "game/client_meta.h"
#include "game/install_context.h"
#include "game/version_manifest.h"

#include <memory>
#include <string>

namespace zorv::game {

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

/// Fetches the client's JAR to `game_jar_path`, if the metadata names one.
void obtain_game_jar(const LoadedVersion& version, const InstallContext& context, const Job& job);

/// Fetches the logging configuration to `log_config_path`, if the metadata names one.
void obtain_log_config(const LoadedVersion& version, const InstallContext& context, const Job& job);

} // namespace zorv::game
