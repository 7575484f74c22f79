#pragma once

#include "game/game_files.h"
#include "support/common/recording_output.h"
#include "support/common/throwaway_profile.h"
#include "support/game/stand_in_java_vendors.h"
#include "support/game/stand_in_mojang.h"

namespace zorv::test {

/// A new user, and a web on which the game and Java can be had.
struct GameServices {
    ThrowawayProfile profile;
    StandInWeb web;
    StandInMojang mojang{web};
    StandInJavaVendors java_vendors{web};
    RecordingOutput output;

    const Paths& paths() const { return profile.paths(); }

    /// As each operation has: it knows only what is on disk.
    game::GameFiles new_game_files(const platform::System& system = platform::host_system()) const {
        return {paths(), net::HttpClient{}, system};
    }
};

} // namespace zorv::test
