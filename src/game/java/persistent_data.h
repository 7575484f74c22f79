#pragma once

#include "common/paths.h"
#include "game/java/java_installation.h"

#include <cstdint>
#include <optional>
#include <string_view>

// `core_persistent.json`, which remembers the runtimes that were installed for us. Other launcher processes
// change it too, so every function reads it anew.

namespace zorv::game {

/// Fails when the file is there and cannot be read.
void check_persistent_data(const Paths& paths);

/// The recorded runtime of this kind, provided that its folder is still there.
std::optional<InstalledJava> find_installed_java(const Paths& paths, std::string_view kind,
                                                 std::uint16_t major_version);

/// Records a runtime that is complete on disk, then removes the version that it replaces, if that is ours to
/// remove.
void record_installed_java(const Paths& paths, std::string_view kind, std::uint16_t major_version,
                           const InstalledJava& java);

} // namespace zorv::game
