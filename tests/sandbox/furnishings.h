#pragma once

#include "support/auth/stand_in_microsoft.h"
#include "support/game/game_services.h"

namespace zorv::sandbox {

/// Serves game versions, Modrinth projects, a repository and a plugin registry. Returns the runtime
/// configuration that leads to them.
std::string furnish_web(test::GameServices& world);

/// Makes the profile that of a player who has instances, plugins and a signed-in account.
void furnish_profile(const Paths& paths, test::StandInMicrosoft& microsoft);

} // namespace zorv::sandbox
