/*
 * Reads and writes the record of what is installed in an instance, and deletes the addon files
 * that the record no longer needs. Taking entries out of the contents touches no file: it only
 * yields `ReleasedFile` values, which `remove_released_files` later weighs against the contents as
 * they then stand. That function sorts them by `is_placed_addon_file` and removes them through the
 * folder handles of `HeldAddonFolders`, which has to exist before the operation changes anything.
 * The `describe` functions at the end fix the JSON shape that `InstanceLockfile` loads and stores.
 */
#include "launcher/instances/lockfile.h"

#include "base/error.h"
#include "base/files.h"
#include "base/json/record.h"
#include "base/json/record_file.h"
#include "base/text.h"
#include "launcher/instances/addon_folders.h"
#include "launcher/instances/instance.h"
#include "platform/file_system.h"
#include "platform/open_folder.h"

#include <algorithm>
#include <array>

namespace zorv::launcher {
namespace {

constexpr json::Reading reading{.parse_context = "Failed to read instance lockfile",
                                .way_out = "fix it, or delete it and update the instance"};

InstanceLockfileContents read_contents(const fs::path& path) {
    return json::read_file_if_present<InstanceLockfileContents>(path, reading)
        .value_or(InstanceLockfileContents{});
}

// A file that a replacement lists again is still returned as released. It survives because
// `remove_released_files` finds it in use by the new entry.
std::vector<ReleasedFile> replace_addons(std::vector<LockfileAddon>& addons,
                                         const std::function<bool(const LockfileAddon&)>& is_replaced,
                                         std::span<const LockfileAddon> replacements) {
    std::vector<ReleasedFile> released;
    for (const LockfileAddon& addon : addons)
        if (is_replaced(addon))
            for (const std::string& file : addon.files)
                released.push_back({file, addon.kind, addon.file_name});
    // The old entries go before the new ones are added, since a replacement usually matches
    // `is_replaced` too and would be erased with them.
    std::erase_if(addons, is_replaced);
    addons.insert(addons.end(), replacements.begin(), replacements.end());
    return released;
}

/// Lock files may also hold a known loader as its number in `Loader::Kind`.
json::Form<Loader> lockfile_loader() {
    auto form = describe(json::Tag<Loader>{});
    // The lambda takes over the ordinary reader before it replaces it, so that it can still hand
    // on whatever is not a known loader's number.
    form.read = [by_name = std::move(form.read)](const json::Value& value) {
        // `Loader::Other` itself and any number above it are not cast, but left to the ordinary
        // reader.
        if (const auto* number = value.as<std::uint64_t>(); number && *number < Loader::Other)
            return Loader{static_cast<Loader::Kind>(*number)};
        return by_name(value);
    };
    return form;
}

} // namespace

// An addon that names no package, such as one from a modpack, always counts. One that names a
// package counts only while `packages` still has that key.
std::unordered_set<std::string>
InstanceLockfileContents::keys_of_files_in_use(const Instance* placed_in) const {
    std::unordered_set<std::string> keys;
    for (const LockfileAddon& addon : addons) {
        // A lock file may still list the addons of a package that is long gone.
        if (addon.package && !packages.contains(*addon.package))
            continue;
        for (const std::string& file : addon.files)
            if (!placed_in || is_placed_addon_file({file, addon.kind, addon.file_name}, *placed_in))
                keys.insert(path_key(to_path(file)));
    }
    return keys;
}

std::vector<ReleasedFile>
InstanceLockfileContents::replace_package_addons(const std::string& key,
                                                 std::span<const LockfileAddon> replacements) {
    // An addon without a package is unequal to every key, so this never takes it out.
    return replace_addons(
        addons, [&](const LockfileAddon& addon) { return addon.package == key; }, replacements);
}

std::vector<ReleasedFile>
InstanceLockfileContents::replace_modpack_addons(std::span<const LockfileAddon> replacements) {
    // The flag itself is the predicate, so a modpack's addon is taken out whatever its `package`
    // says.
    return replace_addons(addons, &LockfileAddon::from_modpack, replacements);
}

std::vector<ReleasedFile> InstanceLockfileContents::remove_package(const std::string& key) {
    // With no replacements, the call only takes the package's addons out.
    auto released = replace_package_addons(key, {});
    packages.erase(std::string{key}); // A copy, since the key may be the entry's own.
    return released;
}

// `path_` is declared before `contents_` and so is initialised first, which lets the read use it
// after the argument has been moved from.
InstanceLockfile::InstanceLockfile(fs::path path) : path_{std::move(path)}, contents_{read_contents(path_)} {}

InstanceLockfile InstanceLockfile::open(const Instance& instance, const Paths& paths) {
    if (instance.game_dir)
        return InstanceLockfile{*instance.game_dir / "zorv_lock.json"};
    // Without a game folder the file is named after the instance: the id `foo` gives
    // `lock/instances/foo.json` under the internal folder.
    return InstanceLockfile{safe_join(paths.internal / "lock" / "instances", instance.id + ".json")};
}

// Each write is flushed to the disk, and an update makes several edits that often change nothing.
void InstanceLockfile::edit(const std::function<void(InstanceLockfileContents&)>& change) {
    // `change` works on what was just read, not on `contents_`, so another process's edit since
    // the last read is kept. `contents_` is assigned only once the update has succeeded, and a
    // throw leaves it as it was.
    contents_ = json::update_file<InstanceLockfileContents>(
                    path_,
                    {.reading = reading, .write_context = "Failed to write to lockfile"},
                    json::IfDamaged::refuse(),
                    change)
                    .record;
}

bool has_default_addon_name(std::string_view name, AddonKind kind) {
    return name.starts_with("zorv_") && contains(name, "addon") &&
           pkg::addon_file_has_expected_extension(kind, name);
}

bool is_placed_addon_file(const ReleasedFile& file, const Instance& instance) {
    // Normalised first, so that the folder judged is the one that the path ends in:
    // `mods/../saves/a` is judged by `saves`, not by `mods`.
    const fs::path path = to_path(file.path).lexically_normal();
    const auto name = to_utf8(path.filename());
    // An empty path, or one that ends in a separator, names no file.
    if (name.empty())
        return false;
    if (file.kind)
        return name == file.file_name && is_addon_folder(path.parent_path(), *file.kind, instance);

    using enum AddonKind;
    // Its ending alone does not make a file the launcher's: the player's own mods end so too.
    const bool is_set_aside = name.starts_with(".zorv-replaced-");
    // Name and folder have to fit the same kind: a default name with a shader's ending does not
    // pass in a folder that is only for mods. A set-aside file passes in a folder of any of the
    // five kinds, whatever its ending.
    return std::ranges::any_of(std::array{Datapack, Mod, Plugin, ResourcePack, Shader}, [&](AddonKind kind) {
        return (is_set_aside || has_default_addon_name(name, kind)) &&
               is_addon_folder(path.parent_path(), kind, instance);
    });
}

bool lies_inside(const platform::OpenFolder& folder, const platform::OpenFolder& game) {
    return is_inside(folder.real_path(), game.real_path());
}

bool remove_inside(const fs::path& file, const platform::OpenFolder& game) {
    // Where the folder is gone so is the file, which counts as success: false would have the
    // caller report it as kept.
    if (!path_exists(file.parent_path()))
        return true;
    const auto folder = open_folder_inside(game, file.parent_path());
    if (!folder)
        return false;
    folder->remove_file(file.filename());
    return true;
}

HeldAddonFolders::HeldAddonFolders(const Instance& instance) {
    hold_made_game_folder(instance);
}

void HeldAddonFolders::hold_made_game_folder(const Instance& instance) {
    // Once a game folder is held, a later call does nothing, so the handle from the start of the
    // operation is never exchanged for a newer one.
    if (game_ || !instance.game_dir)
        return;
    // Noted before the folder is opened, so that `open_to_place` can name it even if there was
    // nothing to open.
    game_path_ = *instance.game_dir;
    game_ = platform::OpenFolder::try_open(*instance.game_dir);
    if (!game_)
        return;
    const auto game_real = game_->real_path();
    // Where a folder leads is read from the folder opened, so that what is kept is what was checked.
    for (const auto& folder : linkable_addon_folders(instance))
        ignore_failure("the addons of a linked folder that cannot be opened are kept", [&] {
            auto open = platform::OpenFolder::try_open(folder);
            if (!open)
                return;
            const auto real = open->real_path();
            // Only folders that lead outside the game folder are held. With the game in `/g`, a
            // link to `/shared/mods` is kept here, while one to `/g/other` is not and is treated
            // like any folder beneath the game's.
            if (!is_same_path(real, game_real) && !is_inside(real, game_real))
                linked_.emplace_back(folder.lexically_normal(), std::move(*open));
        });
}

// The pointer leads into `linked_`, so it must not outlive this object.
const platform::OpenFolder* HeldAddonFolders::find(const fs::path& folder) const {
    const auto normal = folder.lexically_normal();
    const auto found =
        std::ranges::find_if(linked_, [&](const auto& held) { return is_same_path(held.first, normal); });
    return found != linked_.end() ? &found->second : nullptr;
}

platform::OpenFolder HeldAddonFolders::open_to_place(const fs::path& folder) const {
    // Links come first, because the way through the game folder would refuse one that leads
    // outside it. The caller gets a handle of its own, and the held one stays for the next addon.
    if (const auto* linked = find(folder))
        return throwing_error([&] { return linked->duplicate(); });
    std::optional<platform::OpenFolder> open;
    if (game_)
        open = open_folder_creating_inside(*game_, folder);
    // Empty both when no game folder is held and when the folder was not reached inside it.
    if (!open)
        fail("No addon was placed in '{}', which does not lead to a folder inside the game folder '{}': a "
             "link or a file may have taken its place during the update. Make it a folder there and update "
             "again",
             to_utf8(folder),
             game_path_ ? to_utf8(*game_path_) : std::string{});
    return std::move(*open);
}

void remove_released_files(std::span<const ReleasedFile> released, const InstanceLockfileContents& current,
                           const Instance& instance, const HeldAddonFolders& held,
                           std::vector<std::string>& kept) {
    if (!instance.game_dir)
        return;
    // Asked without an instance, so that a path listed by an installed addon is spared wherever it
    // lies.
    const auto in_use = current.keys_of_files_in_use();
    const auto keep = [&](const std::string& file) {
        if (std::ranges::find(kept, file) == kept.end())
            kept.push_back(file);
    };

    // Runs parallel to `released`, with an empty path for each file to leave alone. If `a` is in
    // use, `b` is a placed addon and `c` exists elsewhere, this becomes empty, `b`, empty, and
    // `kept` gains `c`.
    std::vector<fs::path> removable;
    for (const ReleasedFile& file : released) {
        const fs::path path = to_path(file.path).lexically_normal();
        if (in_use.contains(path_key(path)))
            removable.emplace_back();
        // A lock file travels with its instance, so its paths may be those of the folder that it was copied
        // from, and it may have been written by hand.
        else if (is_placed_addon_file(file, instance))
            removable.push_back(path);
        else {
            // A file that is already missing gets no mention, as there is nothing left to warn of.
            removable.emplace_back();
            if (platform::entry_kind(path) != platform::EntryKind::Missing)
                keep(file.path);
        }
    }

    // Opened as the operation began, so that a game folder swapped for a link since leads none of the
    // removals elsewhere.
    const auto* game = held.game();
    std::optional<Error> first_failure;
    for (std::size_t index = 0; index < released.size(); ++index) {
        const auto& path = removable[index];
        if (path.empty())
            continue;
        const ReleasedFile& file = released[index];
        // Stays true if the removal throws, so that such a file is reported by the error and not
        // also as kept.
        bool is_inside = true;
        const auto failure = attempt([&] {
            // Without a game folder there is nothing of it to remove.
            if (!game)
                return;
            // A link that was not the player's as the operation began is refused beneath the game folder.
            if (const auto* linked = held.find(path.parent_path()))
                linked->remove_file(path.filename());
            else
                is_inside = remove_inside(path, *game);
        });
        if (!is_inside)
            keep(file.path);
        if (!first_failure)
            first_failure = failure;
    }
    // Thrown only after the loop, so `kept` is complete even then. Later failures are dropped.
    if (first_failure)
        throw *first_failure;
}

// One file reads `Kept a file ... is not where`, two read `Kept 2 files ... are not where`. An
// empty list has no wording of its own.
std::string kept_files_warning(std::span<const std::string> kept, const fs::path& listed_in) {
    std::vector<std::string> quoted;
    for (const auto& file : kept)
        quoted.push_back("'" + file + "'");
    return fmt::format("Kept {} that '{}' gave to addons but that {} not where addons are placed: {}",
                       kept.size() == 1 ? "a file" : fmt::format("{} files", kept.size()),
                       to_utf8(listed_in),
                       kept.size() == 1 ? "is" : "are",
                       join(quoted, ", "));
}

json::Form<LockfilePackage> describe(json::Tag<LockfilePackage>) {
    return json::record("LockfilePackage",
                        json::defaulted("content_version", &LockfilePackage::content_version));
}

json::Form<LockfileAddon> describe(json::Tag<LockfileAddon>) {
    // Hashes without a strong digest are not written, so such an addon reads back with default
    // ones.
    return json::record(
        "LockfileAddon",
        json::optional("id", &LockfileAddon::id).omit_when_empty(),
        json::optional("package", &LockfileAddon::package).omit_when_empty(),
        json::defaulted("from_modpack", &LockfileAddon::from_modpack),
        json::required("file_name", &LockfileAddon::file_name),
        json::required("files", &LockfileAddon::files),
        json::required("kind", &LockfileAddon::kind),
        json::defaulted("hashes", &LockfileAddon::hashes).omit_when(&pkg::AddonHashes::lacks_strong_digest));
}

json::Form<ReleasedFile> describe(json::Tag<ReleasedFile>) {
    // `kind` may be absent, which sends the file down the stricter path by name in
    // `is_placed_addon_file`.
    return json::record("ReleasedFile",
                        json::required("path", &ReleasedFile::path),
                        json::optional("kind", &ReleasedFile::kind),
                        json::defaulted("file_name", &ReleasedFile::file_name).omit_when_empty());
}

json::Form<LockfileModpack> describe(json::Tag<LockfileModpack>) {
    return json::record("LockfileModpack",
                        json::required("name", &LockfileModpack::name),
                        json::required("path", &LockfileModpack::path),
                        json::required("packages", &LockfileModpack::packages));
}

json::Form<PackagesTarget> describe(json::Tag<PackagesTarget>) {
    return json::record("PackagesTarget",
                        json::optional("minecraft_version", &PackagesTarget::minecraft_version),
                        json::required("loader", &PackagesTarget::loader).with(lockfile_loader()));
}

json::Form<InstanceLockfileContents> describe(json::Tag<InstanceLockfileContents>) {
    using Contents = InstanceLockfileContents;
    // The 7 below covers the fields up to `modpack` and leaves out `packages_target`, so a new
    // field belongs after them: one put in between would change which seven are meant.
    return json::record("InstanceLockfileContents",
                        json::optional("minecraft_version", &Contents::minecraft_version),
                        json::required("loader", &Contents::loader).with(lockfile_loader()),
                        json::optional("loader_version", &Contents::loader_version),
                        json::required("packages", &Contents::packages),
                        json::defaulted("configured_packages", &Contents::configured_packages),
                        json::defaulted("addons", &Contents::addons),
                        json::defaulted("modpack", &Contents::modpack),
                        json::defaulted("packages_target", &Contents::packages_target).omit_when_empty())
        .array_form_of_first(7);
}

} // namespace zorv::launcher
