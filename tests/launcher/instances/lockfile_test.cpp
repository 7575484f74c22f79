#include "launcher/instances/lockfile.h"

#include "base/files.h"
#include "base/lists.h"
#include "base/parallel.h"
#include "launcher/addons/linker.h"
#include "launcher/instances/instance.h"
#include "platform/open_folder.h"
#include "support/base/failure_of.h"
#include "support/common/recording_output.h"
#include "support/platform/links.h"
#include "support/platform/temporary_folder.h"

#include <gmock/gmock.h>

#include <array>

namespace zorv::launcher {
namespace {

using test::failure_of;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class Lockfile : public testing::Test {
protected:
    InstanceLockfile open() { return InstanceLockfile::open(instance, paths); }

    /// One addon for each of these files, which are created; a datapack if it is a zip.
    std::vector<LockfileAddon> placed(const std::optional<std::string>& package,
                                      std::initializer_list<std::string_view> files) {
        std::vector<LockfileAddon> addons;
        for (const auto name : files) {
            const auto file = root / name;
            write_file(file.lexically_normal(), "");
            addons.push_back({.package = package,
                              .from_modpack = !package,
                              .file_name = to_utf8(file.filename()),
                              .files = {to_utf8(file)},
                              .kind = name.ends_with(".zip") ? AddonKind::Datapack : AddonKind::Mod});
        }
        return addons;
    }

    test::TemporaryFolder root;
    Paths paths{root / "config", root / "data"};
    Instance instance{.id = "main", .game_dir = root / "game"};
    fs::path file = root / "game/zorv_lock.json";
};

TEST_F(Lockfile, IsWrittenCompactlyAndOnlyWhenEdited) {
    auto lockfile = open();
    EXPECT_FALSE(path_exists(root / "game"));
    lockfile.edit([](InstanceLockfileContents&) {});
    EXPECT_EQ(read_file(file),
              R"({"minecraft_version":null,"loader":"vanilla","loader_version":null,"packages":{},)"
              R"("configured_packages":[],"addons":[],"modpack":null})");

    write_file(file, R"([null, "neoforge", null, {"r:a": {}}, ["a", "a"], [
        {"file_name": "a", "files": [], "kind": "mod", "hashes": {"sha1": "1"}},
        ["b", "r:a", true, "b", ["f"], "shader", {"sha512": "5"}]], ["Pack", "p", ["x"]]])");
    lockfile.edit([](InstanceLockfileContents& contents) { contents.minecraft_version = "1.21"; });
    EXPECT_EQ(
        read_file(file),
        R"({"minecraft_version":"1.21","loader":"neoforged","loader_version":null,)"
        R"("packages":{"r:a":{"content_version":null}},"configured_packages":["a"],"addons":[)"
        R"({"from_modpack":false,"file_name":"a","files":[],"kind":"mod"},)"
        R"({"id":"b","package":"r:a","from_modpack":true,"file_name":"b","files":["f"],"kind":"shader",)"
        R"("hashes":{"sha256":null,"sha512":"5","sha1":null}}],"modpack":{"name":"Pack","path":"p","packages":["x"]}})");

    // Nor when an edit leaves the contents as they were, in whatever form they are written.
    const auto spaced = ' ' + read_file(file);
    write_file(file, spaced);
    lockfile.edit([](InstanceLockfileContents& contents) { contents.minecraft_version = "1.21"; });
    EXPECT_EQ(read_file(file), spaced);

    instance.game_dir.reset();
    EXPECT_EQ(open().path(), paths.internal / "lock" / "instances" / "main.json");
}

TEST_F(Lockfile, TakesALoaderByNameOrByNumber) {
    const std::pair<std::string_view, std::string_view> cases[]{
        {"3", "fabric"},
        {"0", "vanilla"},
        {"1", "forge"},
        {"16", "folia"},
        {"17", "any"},
        {R"({"quilt": null})", "quilt"},
        {R"("neoforge")", "neoforged"},
        {R"("homemade")", "homemade"},
        {"18", "data did not match any variant of untagged enum Loader"},
        {"-3", "data did not match any variant of untagged enum Loader"},
        {"3.5", "data did not match any variant of untagged enum Loader"},
    };
    for (const auto& [loader, read] : cases) {
        write_file(file, fmt::format(R"({{"loader": {}, "packages": {{}}}})", loader));
        std::string found;
        const auto failure = attempt([&] { found = open().contents().loader.id(); });
        EXPECT_THAT(failure ? failure->one_line() : found, testing::HasSubstr(std::string{read})) << loader;
    }
}

TEST_F(Lockfile, ThatIsDamagedIsRefusedAndLeftAlone) {
    auto lockfile = open();
    write_file(file, "{}");
    EXPECT_THAT(
        failure_of([&] { open(); }),
        AllOf(StartsWith("Failed to read instance lockfile: The file"),
              HasSubstr("is damaged; fix it, or delete it and update the instance: missing field `loader`")));
    EXPECT_THAT(failure_of([&] { lockfile.edit([](InstanceLockfileContents&) {}); }),
                StartsWith("Failed to read instance lockfile"));
    EXPECT_EQ(read_file(file), "{}");
    // What the packages were installed for is read by key alone: the array form holds the seven fields.
    const auto eight = R"([null, "vanilla", null, {}, [], [], null, {"loader": "vanilla"}])";
    write_file(file, eight);
    EXPECT_THAT(failure_of([&] { open(); }),
                HasSubstr("invalid length 8, expected struct InstanceLockfileContents with 7 elements"));
    EXPECT_EQ(read_file(file), eight);
}

TEST_F(Lockfile, KeepsEveryOneOfManySimultaneousEdits) {
    std::vector<InstanceLockfile> opened(20, open());
    const auto add_package = [&](std::size_t i, const std::stop_token&) {
        opened[i].edit([&](InstanceLockfileContents& contents) { contents.packages[std::to_string(i)]; });
    };
    parallel_for({.count = opened.size(), .limit = opened.size(), .work = add_package}, {});
    EXPECT_EQ(open().contents().packages.size(), opened.size());
}

TEST_F(Lockfile, ReleasesOnlyFilesThatNothingUsesAndThatAreTheInstancesOwn) {
    instance.config.datapack_folder = to_utf8(root / "game/datapacks");
    write_file(root / "game/saves/world/level.dat", "");
    InstanceLockfileContents contents{.packages = {{"updated", {}}, {"removed", {}}}};
    for (const auto& addons :
         {placed("updated", {"game/mods/old.jar", "game/mods/same.jar"}),
          placed("removed",
                 {"game/mods/handed-over.jar", "game/datapacks/old.zip", "elsewhere/a.jar", "game/../b.jar"}),
          placed("long-gone", {"game/mods/old.jar"}),
          placed({}, {"game/mods/pack-old.jar", "game/mods/pack-same.jar"})})
        append(contents.addons, addons);
    contents.addons.back().files.push_back(to_utf8(root / "game/saves"));

    std::vector<ReleasedFile> released = contents.remove_package("removed");
    const auto updated = placed("updated", {"game/mods/./same.jar", "game/mods/handed-over.jar"});
    const auto modpack = placed({}, {"game/mods/pack-same.jar"});
    for (const auto& more :
         {contents.replace_package_addons("updated", updated), contents.replace_modpack_addons(modpack)})
        released.insert(released.end(), more.begin(), more.end());
    std::vector<std::string> kept;
    remove_released_files(released, contents, instance, HeldAddonFolders{instance}, kept);

    EXPECT_THAT(test::files_below(root.path()),
                ElementsAre("b.jar",
                            "elsewhere/a.jar",
                            "game/mods/handed-over.jar",
                            "game/mods/pack-same.jar",
                            "game/mods/same.jar",
                            "game/saves/world/level.dat"));
    EXPECT_THAT(contents.packages, ElementsAre(testing::Key("updated")));
    EXPECT_EQ(contents.addons.size(), 4U);
    EXPECT_THAT(kept,
                ElementsAre(to_utf8(root / "elsewhere/a.jar"),
                            to_utf8(root / "game/../b.jar"),
                            to_utf8(root / "game/saves")));
}

// As another program may do while the files of an interrupted update are cleared: the game folder goes, and a
// link to a folder elsewhere takes its place. The player's own link to their game folder is followed all the
// same.
TEST_F(Lockfile, ReleasingFilesNeverReachesThroughAGameFolderSwappedForALink) {
    const std::array names{"a.jar", "b.jar", "c.jar"};
    for (const auto* name : names) {
        write_file(root / "real-game/mods" / name, "ours");
        write_file(root / "outside/mods" / name, "theirs");
    }
    if (!test::try_link_folder(root / "real-game", root / "game"))
        GTEST_SKIP() << test::no_folder_link;
    std::vector<ReleasedFile> released;
    released.reserve(std::size(names));
    for (const auto* name : names)
        released.push_back({to_utf8(root / "game/mods" / name), AddonKind::Mod, name});
    std::vector<std::string> kept;
    remove_released_files(std::span{released}.first(1), {}, instance, HeldAddonFolders{instance}, kept);
    EXPECT_THAT(test::files_below(root / "real-game"), ElementsAre("mods/b.jar", "mods/c.jar"));

    bool is_swapped = false;
    const platform::FolderStepWatch watch{[&](platform::FolderStep step, const fs::path&) {
        if (step == platform::FolderStep::Remove && !std::exchange(is_swapped, true)) {
            remove_path(root / "game");
            test::try_link_folder(root / "outside", root / "game");
        }
    }};
    remove_released_files(std::span{released}.subspan(1), {}, instance, HeldAddonFolders{instance}, kept);
    EXPECT_TRUE(is_swapped);
    EXPECT_THAT(test::files_below(root / "real-game"), ElementsAre("mods/c.jar"));
    EXPECT_THAT(test::files_below(root / "outside"), ElementsAre("mods/a.jar", "mods/b.jar", "mods/c.jar"));
    for (const auto* name : names)
        EXPECT_EQ(read_file(root / "outside/mods" / name), "theirs");
    EXPECT_THAT(kept, ElementsAre(released[2].path));
}

// Swapped between the check of the file's folder and the removal: the file is kept, and nothing outside goes.
TEST_F(Lockfile, ReleasingAFileNeverReachesThroughItsFolderSwappedForALink) {
    write_file(root / "game/mods/a.jar", "ours");
    write_file(root / "outside/a.jar", "theirs");
    if (!test::try_link_folder(root / "outside", root / "probe"))
        GTEST_SKIP() << test::no_folder_link;
    const std::vector<ReleasedFile> released{{to_utf8(root / "game/mods/a.jar"), AddonKind::Mod, "a.jar"}};
    // As the operation begins, before the removal that the swap is for.
    const HeldAddonFolders held{instance};
    bool is_swapped = false;
    const platform::FolderStepWatch watch{[&](platform::FolderStep step, const fs::path& path) {
        if (step == platform::FolderStep::Open && path == root / "game/mods" &&
            !std::exchange(is_swapped, true)) {
            fs::rename(root / "game/mods", root / "game/moved");
            test::try_link_folder(root / "outside", root / "game/mods");
        }
    }};
    std::vector<std::string> kept;
    remove_released_files(released, {}, instance, held, kept);
    EXPECT_TRUE(is_swapped);
    EXPECT_EQ(read_file(root / "outside/a.jar"), "theirs");
    EXPECT_EQ(read_file(root / "game/moved/a.jar"), "ours");
    EXPECT_THAT(kept, ElementsAre(released[0].path));
}

// The player's own link, there as the operation begins, leads its removals and its new addons where they keep
// their mods, opened once: a link swapped in after that, before the change or during it, leads them nowhere
// else, and one swapped in for an ordinary folder is refused.
TEST_F(Lockfile, ReleasingAndPlacingFilesFollowThePlayersLinkedAddonsFolderAsTheOperationBegan) {
    create_folders(root / "probe-target");
    if (!test::try_link_folder(root / "probe-target", root / "probe"))
        GTEST_SKIP() << test::no_folder_link;
    enum class Change { Removal, Placement };
    enum class Swap { BeforeTheChange, DuringTheChange };
    struct Case {
        Change change;
        bool is_players_link;
        Swap swap;
    };
    const std::array names{"a.jar", "b.jar"};
    const auto stored = root / "store/new";
    write_file(stored, "new");
    for (const Case& c : {Case{Change::Removal, true, Swap::BeforeTheChange},
                          Case{Change::Removal, true, Swap::DuringTheChange},
                          Case{Change::Removal, false, Swap::BeforeTheChange},
                          Case{Change::Placement, true, Swap::BeforeTheChange},
                          Case{Change::Placement, true, Swap::DuringTheChange},
                          Case{Change::Placement, false, Swap::BeforeTheChange}}) {
        const bool is_players_link = c.is_players_link;
        const Swap swap = c.swap;
        const auto trace = fmt::format("{} link, swapped {} the {}",
                                       is_players_link ? "the player's" : "no",
                                       swap == Swap::BeforeTheChange ? "before" : "during",
                                       c.change == Change::Removal ? "removal" : "placement");
        remove_path(root / "game");
        remove_path(root / "my mods");
        remove_path(root / "outside");
        const auto mods = is_players_link ? root / "my mods" : root / "game/mods";
        for (const auto* name : names) {
            write_file(mods / name, "ours");
            write_file(root / "outside" / name, "theirs");
        }
        write_file(mods / "mine.jar", "the player's");
        create_folders(root / "game");
        if (is_players_link) {
            ASSERT_TRUE(test::try_link_folder(mods, root / "game/mods"));
        }
        std::vector<ReleasedFile> released;
        released.reserve(names.size());
        for (const auto* name : names)
            released.push_back({to_utf8(root / "game/mods" / name), AddonKind::Mod, name});

        const HeldAddonFolders held{instance};
        const auto swap_in_outside = [&] {
            if (is_players_link)
                remove_path(root / "game/mods");
            else
                fs::rename(root / "game/mods", root / "game/moved");
            ASSERT_TRUE(test::try_link_folder(root / "outside", root / "game/mods"));
        };
        std::optional<AddonJournal> journal;
        std::optional<AddonLinker> linker;
        if (c.change == Change::Placement) {
            journal.emplace(root / "game/zorv_lock.json");
            linker.emplace(InstanceLockfileContents{}, instance, *journal, held);
        }
        bool is_swapped = false;
        if (swap == Swap::BeforeTheChange) {
            swap_in_outside();
            is_swapped = true;
        }
        const platform::FolderStepWatch watch{[&](platform::FolderStep step, const fs::path&) {
            const bool changes = step == platform::FolderStep::Remove || step == platform::FolderStep::Rename;
            if (changes && !std::exchange(is_swapped, true))
                swap_in_outside();
        }};
        std::vector<std::string> kept;
        std::string placing = "no failure";
        if (c.change == Change::Removal) {
            remove_released_files(released, {}, instance, held, kept);
        } else {
            // One new addon where the player has a file of its name, and one where there is none.
            placing = failure_of([&] {
                linker->link(stored, root / "game/mods/a.jar", AddonKind::Mod);
                linker->link(stored, root / "game/mods/c.jar", AddonKind::Mod);
                test::RecordingOutput output;
                linker->commit(output);
            });
            linker.reset();
        }
        EXPECT_TRUE(is_swapped) << trace;
        EXPECT_THAT(test::files_below(root / "outside"), ElementsAre("a.jar", "b.jar")) << trace;
        for (const auto* name : names)
            EXPECT_EQ(read_file(root / "outside" / name), "theirs") << trace;
        if (c.change == Change::Placement && is_players_link) {
            EXPECT_EQ(placing, "no failure") << trace;
            EXPECT_THAT(test::files_below(root / "my mods"),
                        ElementsAre("a.jar", "a.jar.bak", "b.jar", "c.jar", "mine.jar"))
                << trace;
            EXPECT_EQ(read_file(root / "my mods/a.jar"), "new") << trace;
            EXPECT_EQ(read_file(root / "my mods/a.jar.bak"), "ours") << trace;
        } else if (c.change == Change::Placement) {
            EXPECT_THAT(placing,
                        StartsWith(fmt::format("No addon was placed in '{}', which does not lead to a folder "
                                               "inside the game folder '{}'",
                                               to_utf8(root / "game/mods"),
                                               to_utf8(root / "game"))))
                << trace;
            EXPECT_THAT(test::files_below(root / "game/moved"), ElementsAre("a.jar", "b.jar", "mine.jar"))
                << trace;
        } else if (is_players_link) {
            EXPECT_THAT(test::files_below(root / "my mods"), ElementsAre("mine.jar")) << trace;
            EXPECT_THAT(kept, ElementsAre()) << trace;
        } else {
            EXPECT_THAT(test::files_below(root / "game/moved"), ElementsAre("a.jar", "b.jar", "mine.jar"))
                << trace;
            EXPECT_THAT(kept, ElementsAre(released[0].path, released[1].path)) << trace;
        }
    }
}

TEST_F(Lockfile, ReleasesOnlyWhatLiesInItsAddonsFolderUnderItsName) {
    using enum AddonKind;
    // The player's link to a folder elsewhere is followed.
    write_file(root / "elsewhere/shaders/s.zip", "");
    create_folders(root / "game");
    const bool links = test::try_link_folder(root / "elsewhere/shaders", root / "game/shaderpacks");
    struct Case {
        std::string_view path;
        std::optional<AddonKind> kind;
        std::string_view name;
        bool is_removed;
    };
    std::vector<Case> cases{
        {"game/mods/a.jar", Mod, "a.jar", true},
        {"game/saves/w/datapacks/p.zip", Datapack, "p.zip", true},
        {"game/world_files/datapacks/q.zip", Datapack, "q.zip", true},
        {"game/texturepacks/old.zip", ResourcePack, "old.zip", true},
        {"game/mods/.zorv-replaced-0", {}, "", true},
        {"game/saves/w/datapacks/zorv_p_addon.zip", {}, "", true},
        {"game/saves/w/level.dat", Datapack, "level.dat", false},
        {"game/saves/w/region/r.0.0.mca", Mod, "r.0.0.mca", false},
        {"game/mods/mine.jar", Mod, "other.jar", false},
        {"game/resourcepacks/pack.zip", Mod, "pack.zip", false},
        {"game/mods/sub/deep.jar", Mod, "deep.jar", false},
        {"game/saves/w/level.dat_old", {}, "", false},
        {"game/mods/notes.txt", {}, "", false},
    };
    if (links)
        cases.push_back({"game/shaderpacks/s.zip", Shader, "s.zip", true});
    std::vector<ReleasedFile> released;
    std::vector<std::string> expected_kept;
    for (const auto& c : cases) {
        write_file(root / c.path, "");
        released.push_back({to_utf8(root / c.path), c.kind, std::string{c.name}});
        if (!c.is_removed)
            expected_kept.push_back(to_utf8(root / c.path));
    }
    std::vector<std::string> kept;
    remove_released_files(released, {}, instance, HeldAddonFolders{instance}, kept);
    for (const auto& c : cases)
        EXPECT_EQ(path_exists(root / c.path), !c.is_removed) << c.path;
    EXPECT_EQ(kept, expected_kept);
    EXPECT_THAT(kept_files_warning(kept, root / "game/zorv_lock.json"),
                StartsWith(fmt::format("Kept {} files that '{}' gave to addons but that are not where "
                                       "addons are placed: '{}', '",
                                       expected_kept.size(),
                                       to_utf8(root / "game/zorv_lock.json"),
                                       to_utf8(root / "game/saves/w/level.dat"))));

    // A datapack folder that leads outside the game folder is none of the launcher's.
    write_file(root / "outside/d.zip", "");
    instance.config.datapack_folder = to_utf8(root / "outside");
    kept.clear();
    remove_released_files(std::array{ReleasedFile{to_utf8(root / "outside/d.zip"), Datapack, "d.zip"}},
                          {},
                          instance,
                          HeldAddonFolders{instance},
                          kept);
    EXPECT_TRUE(path_exists(root / "outside/d.zip"));
    EXPECT_EQ(kept_files_warning(kept, "zorv_lock.json"),
              "Kept a file that 'zorv_lock.json' gave to addons but that is not where addons are placed: '" +
                  to_utf8(root / "outside/d.zip") + "'");
    if (!links)
        GTEST_SKIP() << test::no_folder_link;
}

} // namespace
} // namespace zorv::launcher
