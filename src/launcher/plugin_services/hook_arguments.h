#pragma once

#include "game/version_files.h"
#include "launcher/instances/instance.h"

namespace zorv::launcher {

/// The argument of a hook about an instance, with the members that all of those share filled in.
template <class Argument>
Argument hook_argument_for(const Instance& instance, const game::LoadedVersion& version) {
    Argument argument{.id = instance.id, .side = Side::Client, .config = instance.config};
    if (instance.game_dir)
        argument.inst_dir = to_utf8(*instance.game_dir);
    argument.version_info = {version.id, version.versions->list};
    return argument;
}

} // namespace zorv::launcher
