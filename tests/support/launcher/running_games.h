#pragma once

#include "common/output.h"
#include "common/paths.h"

namespace zorv::test {

/// Kills the games of this profile that a test left running: a game outlives its launcher, but not its test,
/// and on Windows it would hold its folder until the test program ends. A failure to is the test's failure.
void end_games_left(const Paths& paths, LauncherOutput& output);

} // namespace zorv::test
