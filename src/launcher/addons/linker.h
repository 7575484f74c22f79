#pragma once

#include "base/safe_paths.h"
#include "common/output.h"
#include "launcher/addons/journal.h"
#include "launcher/instances/lockfile.h"
#include "platform/open_folder.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace zorv::launcher {

/// Links stored addon files into an instance, all of them or none: unless committed, it puts back whatever it
/// replaced. A file of the player's that is in an addon's way is kept beside it, as "<name>.bak". Every
/// change is made beneath the folders of `held`, which must outlive it.
class AddonLinker {
public:
    /// The files that `installed` lists where addons are placed are the launcher's to replace.
    AddonLinker(const InstanceLockfileContents& installed, const Instance& instance, AddonJournal& journal,
                const HeldAddonFolders& held);
    AddonLinker(const AddonLinker&) = delete;
    AddonLinker& operator=(const AddonLinker&) = delete;
    ~AddonLinker();

    void link(const fs::path& stored, const fs::path& target, AddonKind kind);

    /// Also tells the player which of their files were renamed. Replaced files are left to the journal.
    void commit(LauncherOutput& output);

private:
    struct Change {
        fs::path target;
        /// Where whatever stood at the target is now.
        std::optional<fs::path> set_aside{};
        bool was_the_players = false;
    };

    /// The folder, reached beneath `held_` at its first link and held for the rest, which are all made
    /// beneath it.
    const platform::OpenFolder& held_folder(const fs::path& folder);

    AddonJournal& journal_;
    /// Opened as the update began, so that neither a change nor its undo is led by whatever a path leads to
    /// by then.
    const HeldAddonFolders& held_;
    std::map<fs::path, platform::OpenFolder> folders_;
    std::unordered_set<std::string> own_files_;
    std::vector<Change> changes_;
    bool is_committed_ = false;
};

} // namespace zorv::launcher
