#include "support/common/throwaway_profile.h"

#include "base/files.h"
#include "platform/launcher_variables.h"
#include "platform/system.h"

namespace zorv::test {

ThrowawayProfile::ThrowawayProfile() {
    create_folders(downloads());
    variables_.emplace_back("HOME", to_utf8(home()));
    // Windows finds the home folder as the parent of this one, and the runtime configuration in it; elsewhere
    // it would only move the runtime configuration.
    const bool on_windows = platform::host_system().name == platform::windows_system.name;
    variables_.emplace_back("APPDATA",
                            on_windows ? std::optional{to_utf8(home() / "Roaming")} : std::nullopt);
    // Nor does the desktop reach in: not its secret store, caches, Java or the launcher's debugging switches,
    // which would change what the launcher writes and says.
    for (const auto name : platform::launcher_variables)
        variables_.emplace_back(std::string{name}, std::nullopt);
    // Windows's known folders follow no variable, so there the launcher is told where its own are.
    if (on_windows)
        for (const auto& [name, folder] :
             {std::pair{platform::variable::config_path, "config"}, {platform::variable::data_path, "data"}})
            variables_.emplace_back(std::string{name}, to_utf8(home() / folder));
    paths_ = Paths::discover();
}

ThrowawayProfile::~ThrowawayProfile() {
    // Last set, first put back, so that a name set twice gets what it had before the first time.
    while (!variables_.empty())
        variables_.pop_back();
}

} // namespace zorv::test
