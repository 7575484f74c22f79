#pragma once

#include "app/minecraft_dir.h"
#include "common/job.h"
#include "config/instance_config.h"

// The game's own folder, `.minecraft`, where the player may have versions installed already.

namespace zorv::app {

class BackState;

/// The folder that the player has chosen, else the standard one, with its subfolders created.
std::filesystem::path resolve_minecraft_dir(const BackState& back, LauncherOutput& output);

/// None when there is no such folder.
std::vector<MinecraftDirVersion> game_folder_versions(const BackState& back, LauncherOutput& output);

/// Links or copies the folder's versions, libraries and assets into the store, so that they need not be
/// downloaded. Replaces nothing, and passes over every file that it cannot place.
void import_game_folder(BackState& back, const Job& job);

/// The id of the instance that stands for a version: its name, sanitised if that is no valid id.
std::string instance_id_for_version(std::string_view name);

config::InstanceConfig instance_for_version(std::string name, std::string game_version, std::string loader);
config::InstanceConfig instance_for_version(const MinecraftDirVersion& version);

/// The instance that stands for the game folder's version with this instance id, if there is one.
std::optional<config::InstanceConfig> find_game_folder_instance(std::string_view id, const BackState& back,
                                                                LauncherOutput& output);

} // namespace zorv::app
