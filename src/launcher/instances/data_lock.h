#pragma once

#include "common/output.h"
#include "common/paths.h"

#include <string>

// `lock.json`, which remembers the instances that have been set up at least once. An unreadable one counts as
// empty, which costs each instance one full update.

namespace zorv::launcher {

bool is_instance_created(const std::string& id, const Paths& paths, LauncherOutput& output);

void record_instance_created(const std::string& id, const Paths& paths, LauncherOutput& output);
/// Else a new instance with this id would miss its first full update, and with that its modpack.
void record_instance_deleted(const std::string& id, const Paths& paths, LauncherOutput& output);

} // namespace zorv::launcher
