#pragma once

#include "base/json/form.h"
#include "base/safe_paths.h"
#include "common/loader.h"
#include "common/package_kinds.h"
#include "common/paths.h"
#include "pkg/addon.h"
#include "platform/open_folder.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

// A package's key here is its `PkgRequest::to_string`.

namespace zorv::launcher {

struct Instance;

struct LockfilePackage {
    std::optional<std::string> content_version{};

    bool operator==(const LockfilePackage&) const = default;
};

struct LockfileAddon {
    std::optional<std::string> id{};
    /// The key of the package that installed it.
    std::optional<std::string> package{};
    bool from_modpack = false;
    std::string file_name{};
    /// Every path at which it was placed.
    std::vector<std::string> files{};
    AddonKind kind = AddonKind::Mod;
    pkg::AddonHashes hashes{};

    bool operator==(const LockfileAddon&) const = default;
};

struct LockfileModpack {
    std::string name{};
    /// The modpack's file.
    std::string path{};
    std::vector<std::string> packages{};

    bool operator==(const LockfileModpack&) const = default;
};

/// The game that an instance's packages were chosen for. Set-up records a new version or loader before the
/// packages follow it, which they may fail to do.
struct PackagesTarget {
    std::optional<std::string> minecraft_version{};
    Loader loader{};

    bool operator==(const PackagesTarget&) const = default;
};

/// A file that an addon entry gave up, with what the entry says of it.
struct ReleasedFile {
    std::string path;
    /// Unknown for a file that an unfinished update noted, or that has the name of the launcher's own.
    std::optional<AddonKind> kind{};
    std::string file_name{};

    bool operator==(const ReleasedFile&) const = default;
};

/// What is installed in an instance, where its configuration says what is wanted.
struct InstanceLockfileContents {
    std::optional<std::string> minecraft_version{};
    Loader loader{};
    std::optional<std::string> loader_version{};
    std::map<std::string, LockfilePackage> packages{};
    /// The request texts that were configured when packages were last installed.
    std::set<std::string> configured_packages{};
    std::vector<LockfileAddon> addons{};
    std::optional<LockfileModpack> modpack{};
    /// Absent while the instance has no packages.
    std::optional<PackagesTarget> packages_target{};

    /// The `path_key` of each file that an installed addon has; with an instance, only of those that lie
    /// where the launcher places addons.
    std::unordered_set<std::string> keys_of_files_in_use(const Instance* placed_in = nullptr) const;

    // These three return the files of the entries that they take out. Gather those over a whole update and
    // then hand them to `remove_released_files`, since another addon may still come to use one.

    [[nodiscard]] std::vector<ReleasedFile>
    replace_package_addons(const std::string& key, std::span<const LockfileAddon> replacements);
    [[nodiscard]] std::vector<ReleasedFile>
    replace_modpack_addons(std::span<const LockfileAddon> replacements);
    /// Takes out the package and its addons.
    [[nodiscard]] std::vector<ReleasedFile> remove_package(const std::string& key);

    bool operator==(const InstanceLockfileContents&) const = default;
};

/// An instance's `zorv_lock.json`.
class InstanceLockfile {
public:
    /// Reads the file; a missing one is empty. Changes nothing on disk.
    explicit InstanceLockfile(fs::path path);
    static InstanceLockfile open(const Instance& instance, const Paths& paths);

    /// As of the last read or edit.
    const InstanceLockfileContents& contents() const { return contents_; }
    const fs::path& path() const { return path_; }

    /// Reads the file again, applies `change` and writes it whole, all under a lock that other launcher
    /// processes respect; so `change` neither downloads nor asks. If it throws, the file stays as it was.
    void edit(const std::function<void(InstanceLockfileContents&)>& change);

private:
    fs::path path_;
    InstanceLockfileContents contents_;
};

/// Whether `name` is one that the launcher gives to an addon file of `kind` that names none of its own.
bool has_default_addon_name(std::string_view name, AddonKind kind);

/// A lock file or a journal is read from disk like any other input, so only a file where the launcher places
/// addons is its to delete: directly in a folder of the addon's kind, under the addon's own name. Of a file
/// whose addon is not known, the folder is that of any kind, and the name one that the launcher gives.
bool is_placed_addon_file(const ReleasedFile& file, const Instance& instance);

/// Whether `folder` lies inside `game`, both as they stand now: neither is found by its path again.
bool lies_inside(const platform::OpenFolder& folder, const platform::OpenFolder& game);

/// Removes the file or link `file` through its folder's own handle, so that a folder swapped for a link once
/// checked leads nowhere else. `game` is the game folder, opened once for the whole operation. False,
/// removing nothing, where the file's folder does not lie inside it.
bool remove_inside(const fs::path& file, const platform::OpenFolder& game);

/// The folders that an operation on an instance places addons in and removes them from, each opened once as
/// the operation begins: the game folder, and the kind folders that the player linked to a folder outside it.
/// What the operation changes goes beneath them, whatever is swapped in later: beneath where the player's
/// links led then, and elsewhere beneath the game folder, one name at a time and never through a link.
class HeldAddonFolders {
public:
    HeldAddonFolders() = default;
    explicit HeldAddonFolders(const Instance& instance);

    /// Where there was no game folder as these were opened, holds the one that the operation has made since.
    void hold_made_game_folder(const Instance& instance);

    /// The game folder as it was opened; none where there was none.
    const platform::OpenFolder* game() const { return game_ ? &*game_ : nullptr; }
    /// Where the player's link at `folder` led when these were opened; none for any other folder.
    const platform::OpenFolder* find(const fs::path& folder) const;

    /// The folder at `folder`, to place addons in: where the player's link there led as these were opened,
    /// or else reached from the game folder, and made where it is missing. Fails, naming it, where it leads
    /// to no folder inside the game folder, as when a link has been swapped in for it.
    platform::OpenFolder open_to_place(const fs::path& folder) const;

private:
    std::optional<fs::path> game_path_;
    std::optional<platform::OpenFolder> game_;
    std::vector<std::pair<fs::path, platform::OpenFolder>> linked_;
};

/// Deletes those of the `released` files that no addon of `current` uses and that `is_placed_addon_file`;
/// adds the others, which are the player's, to `kept`. Each goes beneath the folders of `held`: a file in a
/// kind folder that the player linked beneath where the link led, and only there. Tries them all before it
/// throws the first failure.
void remove_released_files(std::span<const ReleasedFile> released, const InstanceLockfileContents& current,
                           const Instance& instance, const HeldAddonFolders& held,
                           std::vector<std::string>& kept);

/// The one warning for the files that `remove_released_files` kept of those that `listed_in` names.
std::string kept_files_warning(std::span<const std::string> kept, const fs::path& listed_in);

json::Form<LockfilePackage> describe(json::Tag<LockfilePackage>);
json::Form<LockfileAddon> describe(json::Tag<LockfileAddon>);
json::Form<ReleasedFile> describe(json::Tag<ReleasedFile>);
json::Form<LockfileModpack> describe(json::Tag<LockfileModpack>);
json::Form<PackagesTarget> describe(json::Tag<PackagesTarget>);
json::Form<InstanceLockfileContents> describe(json::Tag<InstanceLockfileContents>);

} // namespace zorv::launcher
