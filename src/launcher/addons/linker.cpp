#include "launcher/addons/linker.h"

#include "base/digest.h"
#include "base/error.h"
#include "base/files.h"
#include "common/io_settings.h"
#include "launcher/instances/instance.h"
#include "platform/file_system.h"

namespace zorv::launcher {
namespace {

/// The game loads nothing with this ending.
fs::path free_backup_name(const platform::OpenFolder& folder, const fs::path& name) {
    for (int number = 1;; ++number) {
        auto backup = name;
        backup += number == 1 ? ".bak" : fmt::format(".{}.bak", number);
        if (folder.entry_kind(backup) == platform::EntryKind::Missing)
            return backup;
    }
}

bool have_same_bytes(const fs::path& first, const fs::path& second) {
    return fs::is_regular_file(second) && fs::file_size(first) == fs::file_size(second) &&
           hex_digest_of_file(DigestKind::Sha256, first) == hex_digest_of_file(DigestKind::Sha256, second);
}

} // namespace

AddonLinker::AddonLinker(const InstanceLockfileContents& installed, const Instance& instance,
                         AddonJournal& journal, const HeldAddonFolders& held)
    : journal_{journal}, held_{held}, own_files_{installed.keys_of_files_in_use(&instance)} {}

AddonLinker::~AddonLinker() {
    if (is_committed_)
        return;
    bool is_undone = true;
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
        bool is_put_back = false;
        // Put back beneath the folder that was changed, held since, whatever has taken its place; left as it
        // is, and the journal with it, where that folder has been moved out of the game folder. The player's
        // link leads where it led as the update began, inside the game folder or not.
        ignore_failure("what is not put back stays in the journal, for the next update", [&] {
            const auto held = folders_.find(change->target.parent_path());
            const auto* game = held_.game();
            if (game == nullptr || held == folders_.end())
                return;
            const auto& folder = held->second;
            if (held_.find(held->first) == nullptr && !lies_inside(folder, *game))
                return;
            const auto name = change->target.filename();
            folder.remove_file(name);
            if (change->set_aside)
                folder.rename_over(change->set_aside->filename(), folder, name);
            is_put_back = true;
        });
        is_undone &= is_put_back;
    }
    if (is_undone)
        journal_.withdraw();
}

void AddonLinker::link(const fs::path& stored, const fs::path& target, AddonKind kind) {
    if (std::error_code missing; fs::equivalent(stored, target, missing))
        return;

    const bool is_recorded = !own_files_.insert(path_key(target)).second;
    if (!is_recorded && have_same_bytes(stored, target))
        return;

    Change change{target};
    // What is in the way is set aside, and the link made, within the folder that was looked in, whatever
    // takes its place.
    const auto& folder = held_folder(target.parent_path());
    const auto name = target.filename();
    const auto in_the_way = folder.entry_kind(name);
    if (in_the_way != platform::EntryKind::Missing) {
        change.was_the_players = in_the_way == platform::EntryKind::Folder || !is_recorded;
        // The journal never names a path at which a file of the player's may lie.
        if (change.was_the_players) {
            change.set_aside = target.parent_path() / free_backup_name(folder, name);
        } else {
            change.set_aside = target.parent_path() / fmt::format(".zorv-replaced-{}", changes_.size());
            journal_.note({to_utf8(*change.set_aside), kind, to_utf8(change.set_aside->filename())});
        }
        folder.rename_over(name, folder, change.set_aside->filename());
    } else {
        journal_.note({to_utf8(target), kind, to_utf8(target.filename())});
    }
    changes_.push_back(std::move(change));
    link_file(stored, folder, name, get_link_method());
}

const platform::OpenFolder& AddonLinker::held_folder(const fs::path& folder) {
    auto held = folders_.find(folder);
    if (held == folders_.end())
        held = folders_.emplace(folder, held_.open_to_place(folder)).first;
    return held->second;
}

void AddonLinker::commit(LauncherOutput& output) {
    is_committed_ = true;
    for (const auto& change : changes_)
        if (change.was_the_players)
            output.show(TextKind::Warning,
                        fmt::format("The existing file '{}' had the same path as an addon, and is now '{}'",
                                    to_utf8(change.target),
                                    to_utf8(change.set_aside->filename())));
}

} // namespace zorv::launcher
