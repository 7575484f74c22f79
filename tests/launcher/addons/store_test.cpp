#include "launcher/addons/addon_store.h"

#include "base/damaged_file.h"
#include "base/digest.h"
#include "base/files.h"
#include "base/text.h"
#include "launcher/instances/addon_folders.h"
#include "launcher/instances/instance.h"
#include "platform/open_folder.h"
#include "support/base/failure_of.h"
#include "support/common/recording_output.h"
#include "support/common/throwaway_profile.h"
#include "support/net/stand_in_web.h"
#include "support/platform/temporary_folder.h"

#include <gmock/gmock.h>

#include <system_error>

namespace zorv::launcher {
namespace {

using test::failure_of;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

constexpr const char* url = "https://files.example/a.jar";
constexpr const char* mismatch = "Checksum for addon file does not match";

// SHA-256 is given in capitals and the others in lower case, so each file accepted with these
// hashes also shows that the case of the digits does not matter.
pkg::AddonHashes hashes_of(std::string_view bytes) {
    return {to_ascii_upper(hex_digest(DigestKind::Sha256, bytes)),
            hex_digest(DigestKind::Sha512, bytes),
            hex_digest(DigestKind::Sha1, bytes)};
}

class AddonStorage : public testing::Test {
protected:
    std::vector<std::string> stored_files() { return test::files_below(profile.paths().addons); }
    // Reads the path for the addon as it is now: after a change to its hashes, version or kind,
    // this looks for another file.
    std::string stored() { return read_file(store.store_path(addon)); }
    void acquire() { store.acquire(addon, {}); }

    // Declared before the store and the player's file, which are initialised from it; members are
    // constructed in the order of their declaration.
    test::ThrowawayProfile profile;
    test::StandInWeb web;
    test::RecordingOutput output;
    AddonStore store{profile.paths(), "main", {}, output};
    pkg::PackageAddon addon{
        .id = "core", .location = pkg::RemoteAddon{url}, .package = PkgRequest::parse("repo:slug.pkg")};
    fs::path own_file = profile.root() / "own.jar";
};

TEST_F(AddonStorage, NamesAFileByTheBestThatIsKnownOfIt) {
    const fs::path& folder = profile.paths().addons;
    // With neither version nor hash, the name is made of the addon's id and the "main" that the
    // store was given. The package gives "repo_pkg", without its slug.
    EXPECT_EQ(store.store_path(addon), folder / "mods" / "repo_pkg" / "core_main");
    addon.version = "1.2";
    addon.kind = AddonKind::ResourcePack;
    EXPECT_EQ(store.store_path(addon), folder / "resource_packs" / "repo_pkg" / "core" / "1.2");
    for (const char* hostile : {"..", "../../..", "/etc"}) {
        addon.package = {.id = hostile};
        // Three parents up from the version must be the kind's folder. Were ".." kept as it is,
        // the path would normalise to "core/1.2" right below the addons folder, and three parents
        // up would lie outside it.
        EXPECT_EQ(store.store_path(addon).lexically_normal().parent_path().parent_path().parent_path(),
                  folder / "resource_packs");
    }
    // The hashes are added from the least preferred to the most, so each takes over the name from
    // the one before: SHA-512, then SHA-1, then SHA-256. The kind, package and version no longer
    // count.
    addon.hashes.sha512 = "c";
    EXPECT_EQ(store.store_path(addon), folder / "sha512" / "c");
    addon.hashes.sha1 = "b";
    EXPECT_EQ(store.store_path(addon), folder / "sha1" / "b");
    addon.hashes.sha256 = "A";
    EXPECT_EQ(store.store_path(addon), folder / "sha256" / "A");
}

TEST_F(AddonStorage, TriesADownloadThreeTimesAndKeepsTheOldFileIfAllFail) {
    addon.hashes = hashes_of("contents");
    web.serve(url, "contents");
    // Two spoiled answers leave the third try to succeed; three, as below, use up every try.
    web.spoil(url, test::Fault::CutShort, 2);
    acquire();
    EXPECT_EQ(stored(), "contents");

    web.spoil(url, test::Fault::CutShort, 3);
    EXPECT_THAT(failure_of([&] { acquire(); }), StartsWith("Failed to download addon: "));
    // The file is asked for again although it is stored, and the failed download must not have
    // touched the stored copy.
    EXPECT_EQ(stored(), "contents");

    addon.location = pkg::RemoteAddon{};
    EXPECT_EQ(failure_of([&] { acquire(); }), "Empty URL for addon core from package repo:slug.pkg");
}

// Asked again, such a server would send the same, so each try would write the file's whole bound again.
TEST_F(AddonStorage, TriesAFileRefusedForItsSizeOnce) {
    addon.hashes = hashes_of("contents");
    // The sizes are refused at different points. 100 GiB is too much before any request. With 8
    // bytes stated, a body of 1 TiB that announces no length can only be stopped while it is read.
    // With no size stated, the claimed 5 GiB is enough to refuse the answer.
    const struct {
        std::optional<std::uint64_t> size;
        test::WebAnswer answer;
        std::size_t requests;
    } cases[] = {
        // A size that the metadata states past any file's is not asked for at all.
        {std::uint64_t{100} << 30, {.body = "x", .announces_length = false}, 0},
        {8, {.body = "x", .announces_length = false, .repeats = std::uint64_t{1} << 40}, 1},
        {std::nullopt, {.body = "x", .claimed_length = std::uint64_t{5} << 30}, 1},
    };
    for (const auto& [size, answer, requests] : cases) {
        // Requests add up over the cases, so the count starts afresh for each.
        web.forget_requests();
        web.serve_answer(url, answer);
        addon.size = size;
        EXPECT_THAT(failure_of([&] { acquire(); }),
                    testing::AllOf(StartsWith("Failed to download addon: "),
                                   testing::HasSubstr("is not tried again")));
        EXPECT_EQ(web.requests_to(url).size(), requests);
        EXPECT_THAT(stored_files(), IsEmpty());
    }
}

// A store made for work that shows nothing still shows the operation that asked each wait of its downloads.
TEST_F(AddonStorage, ShowsItsWaitsToTheOperationThoughItsOutputIsSilent) {
    addon.hashes = hashes_of("contents");
    web.serve_in_turn(url, {{.status = 429, .headers = {{"Retry-After", "1"}}}, {.body = "contents"}});
    NoOpOutput silence;
    // The store itself writes to the silent output, while its client reports waits to the
    // recording one. The line found below can therefore only have come through the client.
    const AddonStore quiet{
        profile.paths(), "main", net::HttpClient{}.reporting_waits(net::showing_waits(output)), silence};
    quiet.acquire(addon, {});
    EXPECT_EQ(read_file(quiet.store_path(addon)), "contents");
    EXPECT_TRUE(output.has_shown("files.example asks for no more requests for now: waiting 1 s"))
        << testing::PrintToString(output.lines());
}

TEST_F(AddonStorage, RefusesAFileFromAnySourceWhenAnyOneDigestIsWrong) {
    web.serve(url, "contents");
    write_file(own_file, "contents");
    for (const auto digest :
         {&pkg::AddonHashes::sha1, &pkg::AddonHashes::sha256, &pkg::AddonHashes::sha512}) {
        addon.hashes = hashes_of("contents");
        // Only one digest is wrong at a time and the other two match, so a check that stopped at
        // the first match would let the file through.
        addon.hashes.*digest = hashes_of("other").*digest;
        addon.location = pkg::RemoteAddon{url};
        EXPECT_EQ(failure_of([&] { acquire(); }), mismatch);
        addon.location = pkg::LocalAddon{own_file};
        // The player's own file is named, since it is theirs to replace.
        const auto refusal = "Failed to verify " + shown_path(own_file) + ": " + mismatch;
        EXPECT_EQ(failure_of([&] { acquire(); }), refusal);
        // A refused file must stay where the player put it: it is written once, before the loop,
        // and each round needs it again.
        EXPECT_EQ(failure_of([&] { store.take_manual_file(addon, own_file); }), refusal);
    }
    EXPECT_THAT(stored_files(), IsEmpty());

    addon.hashes = hashes_of("contents");
    store.take_manual_file(addon, own_file);
    EXPECT_EQ(stored(), "contents");
    EXPECT_FALSE(path_exists(own_file));
    // The file was moved and not copied, so a second take finds nothing to move, even though the
    // store already holds the contents.
    EXPECT_THAT(failure_of([&] { store.take_manual_file(addon, own_file); }),
                StartsWith("Failed to move manual file: "));
}

// A hash that is no hexadecimal text is the package's fault, told before anything is fetched or copied; one
// of the wrong length can match no file.
TEST_F(AddonStorage, ReadsEachGivenHashBeforeItComparesIt) {
    web.serve(url, "contents");
    write_file(own_file, "contents");
    const auto unparsable = [](std::string_view cause) {
        return fmt::format("Failed to checksum addon file: Failed to parse provided hash: {}", cause);
    };
    const struct {
        // A pointer to the member lets each case replace one hash and leave the other two right.
        std::optional<std::string> pkg::AddonHashes::*digest;
        std::string hex;
        std::string failure;
    } cases[] = {
        {&pkg::AddonHashes::sha256, "abc", unparsable("Invalid length 3, which is odd")},
        {&pkg::AddonHashes::sha512,
         "z" + hashes_of("contents").sha512->substr(1),
         unparsable("Invalid byte 122 at offset 0")},
        {&pkg::AddonHashes::sha1,
         " " + *hashes_of("contents").sha1,
         unparsable("Invalid byte 32 at offset 0")},
        {&pkg::AddonHashes::sha1, "", mismatch},
        {&pkg::AddonHashes::sha256, hashes_of("contents").sha256->substr(2), mismatch},
        {&pkg::AddonHashes::sha512, *hashes_of("contents").sha512 + "00", mismatch},
    };
    // "z" is byte 122 and a space is byte 32, so spaces are refused rather than trimmed. An empty
    // hash is not taken as none given: it reads as zero bytes and matches no file. The last two
    // cases are whole bytes too, but 31 instead of 32 for SHA-256 and 65 instead of 64 for
    // SHA-512.
    for (const auto& [digest, hex, failure] : cases) {
        addon.hashes = hashes_of("contents");
        addon.hashes.*digest = hex;
        // Only a mismatch names the player's file. A hash that cannot be read is told in the same
        // words for each source.
        const auto own =
            failure == mismatch ? "Failed to verify " + shown_path(own_file) + ": " + failure : failure;
        web.forget_requests();
        addon.location = pkg::RemoteAddon{url};
        EXPECT_EQ(failure_of([&] { acquire(); }), failure) << hex;
        // A mismatch can only be found once the file is fetched, so the lack of requests is
        // checked just for hashes that cannot be read.
        if (failure != mismatch) {
            EXPECT_EQ(web.requests_to(url).size(), 0) << hex;
        }
        addon.location = pkg::LocalAddon{own_file};
        EXPECT_EQ(failure_of([&] { acquire(); }), own) << hex;
        EXPECT_EQ(failure_of([&] { store.take_manual_file(addon, own_file); }), own) << hex;
        EXPECT_THAT(stored_files(), IsEmpty()) << hex;
    }
    EXPECT_EQ(read_file(own_file), "contents");
}

// What is told is that the store is left with the copy, not why the copy was refused.
TEST_F(AddonStorage, SaysWhenACopyThatFailedItsCheckCannotBeRemoved) {
    write_file(own_file, "contents");
    addon.location = pkg::LocalAddon{own_file};
    addon.hashes = hashes_of("other");
    // Makes the removal fail as a system would. The addon has a SHA-256, which decides its folder,
    // so only removals directly in "sha256" are hit.
    const platform::FolderStepWatch watch{[&](platform::FolderStep step, const fs::path& path) {
        if (step == platform::FolderStep::Remove && path.parent_path() == profile.paths().addons / "sha256")
            throw std::system_error{std::make_error_code(std::errc::permission_denied), to_utf8(path)};
    }};
    std::vector<std::string> dropped;
    const DroppedFailureLog log{[&](std::string text) { dropped.push_back(std::move(text)); }};
    const auto failure = failure_of([&] { acquire(); });
    EXPECT_THAT(failure,
                AllOf(StartsWith("Failed to remove stored addon file: " + to_utf8(profile.paths().addons)),
                      HasSubstr("Permission denied"),
                      Not(HasSubstr(mismatch))));
    // The reason for the refusal is not lost: it goes to the log of dropped failures.
    EXPECT_THAT(dropped, Contains(HasSubstr(mismatch)));
    // The copy was under another name while it was checked, so even one that cannot be removed
    // does not stand at the addon's path.
    EXPECT_FALSE(path_exists(store.store_path(addon)));
}

TEST_F(AddonStorage, FollowsALocalFileThatHasNeitherDigestNorVersion) {
    addon.location = pkg::LocalAddon{own_file};
    // The player's file does not exist yet, so there is nothing to link.
    EXPECT_THAT(failure_of([&] { acquire(); }), StartsWith("Failed to hardlink local addon: "));
    for (const char* build : {"first", "second"}) {
        write_file(own_file, build);
        acquire();
        // Acquiring twice covers both a stored file that is out of date and one that already
        // matches; neither may fail for being there.
        acquire();
        EXPECT_EQ(stored(), build);
    }
    EXPECT_THAT(stored_files(), ElementsAre("mods/repo_pkg/core_main"));
}

TEST(AddonFolders, DependOnTheGameVersionAndTheWorlds) {
    Instance instance{.game_dir = "game"};
    // The list gives the order of the versions, which their names alone do not. "1.5" stands
    // before "13w24a" and gets the old folder, while "13w24a" itself already gets the new one.
    const std::vector<std::string> versions{"1.5", "13w24a", "1.21"};
    const std::vector<std::string> worlds{"b", "a"};
    const auto folders = [&](AddonKind kind, const AddonPlacement& placement) {
        return addon_kind_dir(kind, instance, placement);
    };

    EXPECT_THAT(folders(AddonKind::ResourcePack, {{}, "1.5", versions}), ElementsAre("game/texturepacks"));
    EXPECT_THAT(folders(AddonKind::ResourcePack, {{}, "13w24a", versions}),
                ElementsAre("game/resourcepacks"));
    EXPECT_THAT(folders(AddonKind::Datapack, {}), ElementsAre("game/world_files/datapacks"));
    // The folders follow the order in which the worlds are given, here "b" before "a".
    EXPECT_THAT(folders(AddonKind::Datapack, {worlds}),
                ElementsAre("game/saves/b/datapacks", "game/saves/a/datapacks"));
    // A configured folder replaces those of the worlds, even when worlds are given.
    instance.config.datapack_folder = "global";
    EXPECT_THAT(folders(AddonKind::Datapack, {worlds}), ElementsAre("game/global"));
    EXPECT_THAT(folders(AddonKind::Modpack, {}), IsEmpty());
}

TEST(AddonFolders, AreSearchedForFilesOfTheirKind) {
    const test::TemporaryFolder game;
    // Two of these must not be found: "c.zip" is no jar, and "folder.jar" is a folder, whose
    // contents are not searched either. "b.jar" is written before "a.jar" so that the order of the
    // result does not merely follow that of writing.
    for (const char* name : {"shaderpacks/s.zip",
                             "texturepacks/t.zip",
                             "resourcepacks/r.zip",
                             "mods/b.jar",
                             "mods/a.jar",
                             "mods/c.zip",
                             "mods/folder.jar/x.jar"})
        write_file(game / name, "");

    std::vector<std::string> found;
    // No game version is given, so resource packs are looked for in both the old and the new
    // folder.
    for (const auto& [kind, path] : find_addon_files({.game_dir = game.path()}))
        found.push_back(std::string{to_string(kind)} + ' ' + to_utf8(path.filename()));
    EXPECT_THAT(
        found,
        ElementsAre("mod a.jar", "mod b.jar", "resource_pack r.zip", "resource_pack t.zip", "shader s.zip"));
}

} // namespace
} // namespace zorv::launcher
