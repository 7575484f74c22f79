/*
 * Installs game versions from a test web service into the fixture's folders, then checks the files
 * on disk, the URLs requested, the lines shown and the text of failures. Most tests go through the
 * fixture's install function, often twice: once to fill the store, and again after a file was
 * damaged or an answer was spoiled. Tests that need a client of their own, or that place
 * resources, call the same steps directly, beginning with the version info that the later steps
 * take. The last test checks the rule by which a file is fetched or kept, apart from any install.
 */
#include "base/digest.h"
#include "base/json/normalized_text.h"
#include "game/file_locations.h"
#include "net/url.h"
#include "support/base/archive_builder.h"
#include "support/base/failure_of.h"
#include "support/game/game_services.h"
#include "support/platform/background.h"
#include "support/platform/eventually.h"
#include "support/platform/on_windows.h"
#include "support/platform/resident_peak.h"
#include "support/platform/scoped_variable.h"
#include "support/platform/temporary_folder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

namespace zorv::game {
namespace {

using enum UpdateDepth;
using json::Array;
using json::Object;
using test::failure_of;
using test::files_below;
using test::StandInMojang;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

constexpr auto old_version = StandInMojang::old_version;
constexpr auto new_version = StandInMojang::new_version;
// This serves both as the path below the libraries folder and as the argument that gives the
// library's URL.
constexpr std::string_view logger = "org/example/logger/1.0/logger-1.0.jar";

// Within the tests the plain name GameFiles means this fixture, so the class under test is written
// game::GameFiles there; qualified lookup finds the namespace's own class before it looks into the
// unnamed namespace.
struct GameFiles : testing::Test, test::GameServices {
    void install(std::string_view id, UpdateDepth depth,
                 const platform::System& system = platform::linux_system, const std::stop_token& stop = {}) {
        // Forgetting earlier requests and lines lets a test install twice and then check the
        // second install alone. Files on disk and the answers set on the web service are left as
        // they are.
        web.forget_requests();
        output.clear();
        // A new object for each install means that nothing held in memory carries over, so a later
        // install can only go by what is on disk.
        auto game_files = new_game_files(system);
        const auto job = output.job(stop);
        const auto version = game_files.get_version_info({.id = std::string{id}}, depth, job);
        game_files.get_game_jar(version, job);
        game_files.load_client_assets_and_libraries(version, job);
        game_files.get_log_config(version, job);
    }

    /// The failure, if any, of installing a version with this one change.
    std::string install_with(std::string_view key, json::Value value) {
        auto metadata = mojang.old_metadata();
        metadata.set(key, std::move(value));
        mojang.publish(old_version, metadata);
        return failure_of([&] { install(old_version, Force); });
    }

    // An object lies under the first two characters of its SHA-1, in a file named by the whole of
    // it. The URL ends the same way, so its last 2 + 1 + 40 = 43 characters are the path within
    // the store.
    fs::path object_path(std::string_view contents) const {
        const auto url = StandInMojang::asset_url(contents);
        return asset_objects_dir(paths()) / url.substr(url.size() - 43);
    }
};

TEST_F(GameFiles, OfANewVersionAreInstalledOnceForTheSystemAtHand) {
    // The system is passed in, so the libraries chosen do not depend on the machine that runs the
    // test.
    install(new_version, Shallow, platform::windows_system);

    EXPECT_THAT(
        files_below(paths().libraries),
        ElementsAre("org/example/asm/1.0/asm-1.0.jar", "org/example/glass/1.0/glass-1.0.jar", logger));
    EXPECT_THAT(files_below(paths().jars), ElementsAre("9.1_client.jar"));
    EXPECT_EQ(read_file(paths().internal / "versions/9.1/logging.xml"), "<Configuration/>");
    EXPECT_TRUE(path_exists(paths().assets / "indexes/9.1.json"));
    // Four assets make three objects: both step sounds hold "tap", and objects are stored by
    // digest. That is also why "tap" is requested just once below, although the progress line
    // counts all four assets.
    EXPECT_THAT(files_below(asset_objects_dir(paths())), SizeIs(3));
    // A JSON asset is stored normalised, but still under the digest of the contents as they were
    // served, so the path is worked out from the original text.
    EXPECT_EQ(read_file(object_path(R"({"b": 1, "a": 2})")), R"({"a":2,"b":1})");
    EXPECT_THAT(web.requests_to(StandInMojang::asset_url("tap")), SizeIs(1));
    EXPECT_FALSE(path_exists(legacy_assets_dir(paths())));
    // One count for the JAR, the three libraries and the four assets.
    EXPECT_TRUE(output.has_shown("[8/8 files, "));

    // With everything in place neither depth asks for anything, the version's metadata included.
    // Force is the depth that fetches regardless of what is there.
    for (const auto depth : {Shallow, Full}) {
        install(new_version, depth, platform::windows_system);
        EXPECT_THAT(web.requested_urls(), IsEmpty());
    }
    install(new_version, Force, platform::windows_system);
    EXPECT_THAT(web.requested_urls(), SizeIs(11));
}

TEST_F(GameFiles, OfAnOldVersionIncludeNativesAndAssetsByName) {
    install(old_version, Shallow, platform::windows_system);
    // The exact listing also proves that nothing else from the native archives was left in the
    // folder.
    EXPECT_THAT(files_below(natives_dir(paths(), old_version)), ElementsAre("sound.dll", "x64/sound.dll"));
    EXPECT_THAT(files_below(legacy_assets_dir(paths())),
                ElementsAre("lang/fa.json", "music/calm.ogg", "sounds/step copy.ogg", "sounds/step.ogg"));

    install(old_version, Shallow, platform::windows_system);
    EXPECT_THAT(web.requested_urls(), IsEmpty());

    // As a power cut leaves it.
    const auto native = natives_dir(paths(), old_version) / "x64/sound.dll";
    // The emptied file still exists, so a check for presence alone would keep it. Even a Shallow
    // install has to restore it.
    fs::resize_file(native, 0);
    install(old_version, Shallow, platform::windows_system);
    EXPECT_EQ(read_file(native), "more native code");

    // Natives are kept in a folder for each version, so this list holds the Linux files alone and
    // none of the DLLs from the installs above.
    install("13w48b", Shallow, platform::linux_system);
    EXPECT_THAT(files_below(natives_dir(paths(), "13w48b")), ElementsAre("libsound.so", "x64/libsound.so"));
}

TEST_F(GameFiles, OfAVersionBefore16GoToItsResourcesAroundWhatThePlayerPutThere) {
    ZORV_SKIP_ON_WINDOWS("The player's links here are POSIX ones, which Windows lets only some users make");
    auto metadata = mojang.old_metadata();
    metadata.set("assetIndex", mojang.serve_assets(StandInMojang::usual_assets(), true));
    mojang.publish(old_version, metadata);
    const auto resources = paths().data / "game/resources";
    // A plain file stands where the folder for both step sounds would go. Placing them must fail
    // with a message, leave the player's file alone and still let the other assets through.
    write_file(resources / "sounds", "in the way");
    // A link of the player's that leads nowhere, to a drive that is not there, say.
    create_folders(resources / "music");
    // The target does not exist, so a check that follows links would take this name for free and
    // replace the player's link.
    fs::create_symlink("elsewhere/calm.ogg", resources / "music/calm.ogg");
    // One of ours to where the objects were before they moved.
    const auto hash = std::string{hex_digest(DigestKind::Sha1, R"({"b": 1, "a": 2})")};
    create_folders(resources / "lang");
    // This link is broken too, but its target ends in the two-character folder and digest of an
    // object. That marks it as the launcher's own, so it is replaced while the player's link
    // stays.
    fs::create_symlink("/moved/objects/" + hash.substr(0, 2) + "/" + hash, resources / "lang/fa.json");

    auto game_files = new_game_files();
    const auto version = game_files.get_version_info({.id = std::string{old_version}}, Shallow, output.job());
    game_files.load_client_assets_and_libraries(version, output.job());
    // The game folder is passed, not the resources folder, which is added to it by the call. The
    // fixture's install does not include this step, so the calls are made one by one here.
    game_files.place_resources(version, resources.parent_path(), output.job());
    EXPECT_TRUE(output.has_shown("Failed to place asset sounds/step.ogg in the resources folder: "));
    EXPECT_EQ(read_file(resources / "sounds"), "in the way");
    EXPECT_EQ(fs::read_symlink(resources / "music/calm.ogg"), "elsewhere/calm.ogg");
    EXPECT_FALSE(output.has_shown("Failed to place asset music/calm.ogg"));
    EXPECT_EQ(read_file(resources / "lang/fa.json"), R"({"a":2,"b":1})");
    // The player's broken link and the plain file "sounds" are both listed, and nothing appears
    // beneath "sounds".
    EXPECT_THAT(files_below(resources), ElementsAre("lang/fa.json", "music/calm.ogg", "sounds"));
}

TEST_F(GameFiles, KeepTheServicesAssetIndexAndFetchAgainOneThatDiffersFromIt) {
    auto metadata = mojang.old_metadata();
    metadata.set("assetIndex", mojang.serve_assets(StandInMojang::usual_assets(), true));
    mojang.publish(old_version, metadata);
    // As earlier builds stored it: read and written again, which lost what they did not know.
    const auto stored = asset_index_path(paths(), old_version);
    create_folders(stored.parent_path());
    // This is valid JSON and would be read without complaint, as an index with no assets. Only
    // comparing it with what the metadata states shows that it is not the service's own, and a
    // Shallow update has to notice that.
    write_file(stored, R"({"objects": {}})");

    auto game_files = new_game_files();
    const auto version = game_files.get_version_info({.id = std::string{old_version}}, Shallow, output.job());
    game_files.load_client_assets_and_libraries(version, output.job());
    game_files.place_resources(version, paths().data / "game", output.job());
    // The asset can be here only if the index was fetched again, since the one written above names
    // no objects at all.
    EXPECT_TRUE(path_exists(paths().data / "game/resources/music/calm.ogg"));
    EXPECT_THAT(read_file(stored), HasSubstr("map_to_resources"));
}

TEST_F(GameFiles, ThatAreDamagedAndNoOthersAreFetchedByAFullUpdate) {
    // The assets by name must be real copies here. Were they links, writing over the copy below
    // would damage the object behind it too, and the music would then be fetched as well.
    const test::ScopedVariable copies{"ZORV_LINK_METHOD", "copy"};
    install(old_version, Shallow);
    const auto copy = legacy_assets_dir(paths()) / "music/calm.ogg";
    for (const auto& file :
         {game_jar_path(paths(), old_version), paths().libraries / logger, object_path("tap"), copy})
        write_file(file,
                   std::string(fs::file_size(file), '?')); // Of the same size, which only a digest tells.

    // All four files are present and of the right size, which is as far as a Shallow update looks,
    // so the damage goes unnoticed.
    install(old_version, Shallow);
    EXPECT_THAT(web.requested_urls(), IsEmpty());

    install(old_version, Full);
    // Four files were damaged but three are requested: the object behind the copy is intact, so
    // the copy is made again from it without a download.
    EXPECT_THAT(web.requested_urls(),
                UnorderedElementsAre(StandInMojang::game_jar_url(),
                                     StandInMojang::library_url(logger),
                                     StandInMojang::asset_url("tap")));
    EXPECT_EQ(read_file(object_path("tap")), "tap");
    EXPECT_EQ(read_file(copy), StandInMojang::usual_assets().at("music/calm.ogg"));
}

// A missing folder tells of all the files that it would hold; a present one has each of its files looked at.
TEST_F(GameFiles, ThatAreMissingOrOfAnotherSizeAreFetchedAgainByTheirFolderOrFile) {
    const auto usual = StandInMojang::usual_assets();
    const auto tap = object_path("tap");
    const auto music = object_path(usual.at("music/calm.ogg"));
    const auto language = object_path(usual.at("lang/fa.json"));
    const struct {
        std::string_view change;
        std::function<void()> make;
        // These are the contents of the assets, from which the expected URLs are worked out; an
        // empty list means that the second install must request nothing.
        std::vector<std::string_view> fetched;
        // The cases about copies by name use the old version, because the new one makes no such
        // copies.
        std::string_view version = new_version;
    } cases[] = {
        // A second launch; the JSON asset is stored normalised, of another size than the index gives.
        {"nothing", [] {}, {}},
        {"a folder removed", [&] { fs::remove_all(tap.parent_path()); }, {"tap"}},
        {"every folder removed",
         [&] {
             for (const auto& file : {tap, music, language})
                 fs::remove_all(file.parent_path());
         },
         {"tap", usual.at("music/calm.ogg"), usual.at("lang/fa.json")}},
        {"the JSON asset's folder removed",
         [&] { fs::remove_all(language.parent_path()); },
         {usual.at("lang/fa.json")}},
        {"a file removed from its folder", [&] { fs::remove(tap); }, {"tap"}},
        // Whose copies by name are looked at all the same.
        {"a folder removed, in a version with copies",
         [&] { fs::remove_all(tap.parent_path()); },
         {"tap"},
         old_version},
        {"a copy removed",
         [&] { fs::remove(legacy_assets_dir(paths()) / "sounds/step.ogg"); },
         {},
         old_version},
        {"a file cut short", [&] { fs::resize_file(music, 10); }, {usual.at("music/calm.ogg")}},
        {"the JSON asset cut short", [&] { fs::resize_file(language, 3); }, {usual.at("lang/fa.json")}},
    };
    for (const auto& [change, make, fetched, version] : cases) {
        SCOPED_TRACE(change);
        // This install fills the store and repairs whatever the case before it left. The second
        // one is measured, since each install forgets the requests of the last.
        install(version, Shallow);
        make();
        install(version, Shallow);
        std::vector<std::string> expected;
        expected.reserve(fetched.size());
        for (const auto contents : fetched)
            expected.push_back(StandInMojang::asset_url(contents));
        EXPECT_THAT(web.requested_urls(), UnorderedElementsAreArray(expected));
        EXPECT_EQ(read_file(tap), "tap");
    }
    // One of the cases removed this copy without expecting any download, so it must have been made
    // again from the stored object.
    EXPECT_EQ(read_file(legacy_assets_dir(paths()) / "sounds/step.ogg"), "tap");
}

TEST_F(GameFiles, AreFetchedWhileTheAssetIndexIsOnItsWayAndLeaveNoHalfOnCancelling) {
    const auto index_url = json::read<std::string>(*mojang.new_metadata().find("assetIndex")->find("url"));
    // The index is requested but gets no answer, which holds the install open. If the other
    // downloads waited for the index, the JAR and the library would never be requested and the
    // wait below would run out.
    web.spoil(index_url, test::Fault::Silence);
    test::Background installing{"the cancelled install", [&](const std::stop_token& stop) {
                                    return failure_of(
                                        [&] { install(new_version, Shallow, platform::linux_system, stop); });
                                }};
    // The silenced answer must be the cancelled install's, or it would be the next one's.
    EXPECT_TRUE(test::eventually([&] {
        return !web.requests_to(index_url).empty() &&
               !web.requests_to(StandInMojang::game_jar_url()).empty() &&
               !web.requests_to(StandInMojang::library_url(logger)).empty();
    }));
    installing.request_stop();
    // Getting the result also waits for the install to end, so the search for work files cannot
    // meet one that is still being written. The message comes last because each step puts its own
    // words before it.
    EXPECT_THAT(installing.get(), EndsWith(Error::cancellation().message()));
    for (const auto& entry : fs::recursive_directory_iterator{paths().internal})
        EXPECT_FALSE(is_work_file(entry.path())) << entry.path();

    // The silence was used up by the cancelled install, so this one gets its index and completes
    // the store that was left behind.
    install(new_version, Shallow);
    EXPECT_THAT(files_below(asset_objects_dir(paths())), SizeIs(3));
    EXPECT_TRUE(path_exists(game_jar_path(paths(), new_version)));
}

// An index that would only be met again is asked for once: its second try is shown as ever, and fails at once
// in the words of the first.
TEST_F(GameFiles, AnAssetIndexThatWouldFailAgainIsAskedForOnce) {
    const auto index_url = json::read<std::string>(*mojang.new_metadata().find("assetIndex")->find("url"));
    // A wait of 100,000 seconds is more than 27 hours, too long to sit out, so a second request
    // could only be refused again.
    web.serve_answer(index_url, {.status = 429, .headers = {{"Retry-After", "100000"}}});
    const auto failure = attempt([&] { install(new_version, Force); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(web.requests_to(index_url).size(), 1U);
    const auto& chain = failure->chain();
    const auto retried = std::ranges::find(chain, "Failed to obtain asset index");
    // The entry after the one found is read below, so it has to exist; the failure's own cause
    // directly follows the step that failed.
    ASSERT_LT(retried + 1, chain.end());
    const auto lines = output.lines();
    const auto shown = std::ranges::find(lines, "Error: Failed to obtain asset index");
    // Three lines are needed from here: the failed step, its cause and the notice of the second
    // try.
    ASSERT_LE(shown + 3, lines.end()) << testing::PrintToString(lines);
    // The cause shown after the first try is the same text as the one in the final failure, though
    // the second try sent no request.
    EXPECT_EQ(shown[1], "Error: " + retried[1]);
    EXPECT_EQ(shown[2], "Redownloading...");
}

// The game's own files wait out a refusal as the manifest does, and the player sees each wait as it begins.
TEST_F(GameFiles, ShowEachWaitThatTheirDownloadsTake) {
    const auto index_url = json::read<std::string>(*mojang.new_metadata().find("assetIndex")->find("url"));
    // The real index is read before the answers are replaced, so that it can be served again after
    // the refusal.
    const auto index = net::download_text(index_url, net::HttpClient{}, {});
    web.serve_in_turn(index_url, {{.status = 429, .headers = {{"Retry-After", "1"}}}, {.body = index}});
    install(new_version, Force);
    const auto host = net::Url::parse(index_url).value().host;
    EXPECT_TRUE(std::ranges::any_of(output.lines(), [&](const std::string& line) {
        // The length of the wait comes from the Retry-After header. The time at which it ends
        // depends on the clock, so only the opening words of that part are looked for.
        return line.find(host + " asks for no more requests for now: waiting 1 s") != std::string::npos &&
               line.find("(until ") != std::string::npos;
    })) << testing::PrintToString(output.lines());
}

// Work done without a word, such as finding a version for an operation, still shows the operation its waits.
TEST_F(GameFiles, ShowTheirWaitsToTheOperationThatAskedThoughTheirJobIsSilent) {
    const auto index_url = json::read<std::string>(*mojang.new_metadata().find("assetIndex")->find("url"));
    const auto index = net::download_text(index_url, net::HttpClient{}, {});
    web.serve_in_turn(index_url, {{.status = 429, .headers = {{"Retry-After", "1"}}}, {.body = index}});
    // The waits are reported by the client, which is tied to the recording output, while the job
    // below writes to a silent one. A line found in the output can therefore only have come by way
    // of the client.
    game::GameFiles files{
        paths(), net::HttpClient{}.reporting_waits(net::showing_waits(output)), platform::host_system()};
    NoOpOutput silence;
    const Job job{silence, silence, {}};
    // Force makes sure that the index is requested, so the refusal is met.
    const auto version = files.get_version_info({.id = std::string{new_version}}, Force, job);
    files.load_client_assets_and_libraries(version, job);
    const auto host = net::Url::parse(index_url).value().host;
    EXPECT_TRUE(std::ranges::any_of(output.lines(), [&](const std::string& line) {
        return line.find(host + " asks for no more requests for now: waiting 1 s") != std::string::npos;
    })) << testing::PrintToString(output.lines());
}

TEST_F(GameFiles, AreNotReplacedByADownloadWithTheWrongDigest) {
    // This puts sound files in place, so that the failed downloads below have something to spoil.
    install(new_version, Shallow);
    const std::tuple<std::string, fs::path, std::string> cases[] = {
        {StandInMojang::game_jar_url(),
         game_jar_path(paths(), new_version),
         "Failed to get the game JAR file: Downloaded client game jar failed its hash check: " +
             net::Url::parse(StandInMojang::game_jar_url()).value().host +
             " sent a file that does not match its digest. Try again later"},
        {StandInMojang::library_url(logger),
         paths().libraries / logger,
         "Failed to get game libraries: Downloaded library org.example:logger:1.0 failed its hash check: "
         "libraries.minecraft.net sent a file that does not match its digest. Try again later"},
    };
    for (const auto& [url, path, failure] : cases) {
        const auto good = read_file(path);
        // Every answer: one that the last install cancelled may still reach the server.
        web.spoil(url, test::Fault::Corrupt, 1'000);
        // The whole text is compared: the step that failed, the file concerned and the host that
        // sent it.
        EXPECT_EQ(failure_of([&] { install(new_version, Force); }), failure);
        // The stored file is unchanged, so a download is checked before it takes the place of what
        // was there.
        EXPECT_EQ(read_file(path), good);
        // The fault is lifted before the next case. The JAR comes first in an install, so if it
        // were still spoiled the library's case would fail with the JAR's message.
        web.spoil(url, test::Fault::None);
    }
}

// Whatever the server says or sends, the disk holds no more of a file than the version says it is.
TEST_F(GameFiles, AreHeldToTheSizeThatTheVersionStates) {
    install(new_version, Shallow);
    const std::tuple<std::string, fs::path, std::string> files[] = {
        {StandInMojang::game_jar_url(),
         game_jar_path(paths(), new_version),
         "Failed to get the game JAR file"},
        {StandInMojang::library_url(logger), paths().libraries / logger, "Failed to get game libraries"},
    };
    for (const auto& [url, path, failure] : files) {
        const auto good = read_file(path);
        // The list of files is compared after every failure, so a partial download left behind
        // would show up as an extra entry.
        const auto before = files_below(paths().internal);
        // A length past any bound, and a body that runs on long past the file; one without end would, were
        // the size lost, fill the disk before it failed.
        for (const auto& answer :
             {test::WebAnswer{.body = good, .claimed_length = std::uint64_t{10} << 30},
              test::WebAnswer{.body = good, .announces_length = false, .repeats = 1'000}}) {
            // The first answer announces 10 GiB. The second announces no length and repeats the
            // body a thousand times, so its excess can be found only by counting what arrives.
            web.serve_answer(url, answer);
            EXPECT_THAT(failure_of([&] { install(new_version, Force); }),
                        testing::AllOf(testing::StartsWith(failure),
                                       EndsWith("Bytes downloaded did not equal the amount expected")));
            EXPECT_EQ(read_file(path), good);
            EXPECT_EQ(files_below(paths().internal), before);
        }
        // The proper answer has to be back before the next file's case, for the same reason that
        // the digest test lifts its faults.
        web.serve(url, good);
    }
}

// Libraries that no digest checks, from a host behind sound metadata, write no more in all than the
// operation's bound, however many there are: each stays counted once it has come.
TEST_F(GameFiles, ThatNoDigestChecksAreHeldTogetherToTheOperationsBound) {
    // Ten libraries of this size come to 1,000,000 bytes, twice the bound set below.
    const std::string contents(100'000, 'z');
    // Without a value the artifact has no "sha1" key at all; with an empty string it has a blank
    // one. Both leave the file unchecked and must count towards the bound alike.
    const auto publish = [&](const std::optional<std::string>& sha1) {
        Array libraries;
        for (int number = 0; number < 10; ++number) {
            const auto path = fmt::format("org/example/big{0}/1.0/big{0}-1.0.jar", number);
            web.serve(StandInMojang::library_url(path), contents);
            Object artifact{
                {"path", path}, {"url", StandInMojang::library_url(path)}, {"size", contents.size()}};
            if (sha1)
                artifact.push_back({"sha1", *sha1});
            libraries.push_back(Object{{"name", fmt::format("org.example:big{}:1.0", number)},
                                       {"downloads", Object{{"artifact", std::move(artifact)}}}});
        }
        auto metadata = mojang.old_metadata();
        metadata.set("libraries", std::move(libraries));
        mojang.publish(old_version, metadata);
    };
    constexpr std::uint64_t bound = 500'000;
    // The bound belongs to the client, so this builds its own GameFiles instead of using the
    // fixture's install.
    const auto install_within_bound = [&] {
        game::GameFiles operation{
            paths(), net::HttpClient{}.bounding_unchecked_bytes(bound), platform::linux_system};
        const auto job = output.job();
        return failure_of([&] {
            const auto version = operation.get_version_info({.id = std::string{old_version}}, Force, job);
            operation.load_client_assets_and_libraries(version, job);
        });
    };
    const auto libraries_written = [&] {
        return std::ranges::count_if(files_below(paths().libraries), [](const std::string& file) {
            return file.starts_with("org/example/big");
        });
    };

    for (const auto& sha1 : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        SCOPED_TRACE(sha1 ? "a blank SHA-1" : "no SHA-1");
        // Libraries from the round before would otherwise be counted as written by this one.
        remove_path(paths().libraries);
        publish(sha1);
        // Whichever file comes in as the bound is spent is refused: the game JAR arrives beside the
        // libraries.
        EXPECT_THAT(
            install_within_bound(),
            EndsWith("The files of this download came to more than 500000 bytes before they could be "
                     "checked, far more than any real ones; the rest were refused and are not tried again"));
        // Five files of 100,000 bytes spend the 500,000 exactly, and anything else that arrives
        // unchecked leaves room for fewer.
        EXPECT_LE(libraries_written(), 5);
    }
    // Checked, they give their bytes back as each passes, so any number come within the same bound.
    remove_path(paths().libraries);
    publish(hex_digest(DigestKind::Sha1, contents));
    EXPECT_EQ(install_within_bound(), "no failure");
    // All ten are written although together they are twice the bound, which is possible only
    // because checked bytes are handed back.
    EXPECT_EQ(libraries_written(), 10);
}

// A JSON asset waits on disk for its turn to be normalised.
TEST_F(GameFiles, KeepTheirStoredJsonAssetAndNoWorkFileOnAWrongOne) {
    install(new_version, Shallow);
    const auto language = R"({"b": 1, "a": 2})";
    web.spoil(StandInMojang::asset_url(language), test::Fault::Corrupt, 1'000);
    // An asset that cannot be had does not fail the install as a JAR or library would; it is
    // reported, and the copy already stored is kept.
    EXPECT_EQ(failure_of([&] { install(new_version, Force); }), "no failure");
    EXPECT_TRUE(output.has_shown("Failed three times to download asset"));
    EXPECT_EQ(read_file(object_path(language)), R"({"a":2,"b":1})");
    for (const auto& entry : fs::recursive_directory_iterator{asset_objects_dir(paths())})
        EXPECT_FALSE(is_work_file(entry.path())) << entry.path();
}

// Normalising takes a few times an asset's size, so one past what the client may hold that way stays as it
// came.
TEST_F(GameFiles, NormaliseAJsonAssetOnlyWithinTheMemoryThatItTakes) {
    constexpr std::size_t most_held = std::size_t{3} << 20;
    // Builds valid JSON of exactly the given size by padding with spaces before the closing brace.
    // For a size of 100 that is 15 characters of start, 84 spaces and the brace. A size below 16
    // would make the subtraction wrap around.
    const auto asset = [](std::size_t size) {
        const std::string start = R"({"b": 1, "a": 2)";
        return start + std::string(size - start.size() - 1, ' ') + "}";
    };
    // The two sizes are one byte apart, on either side of the limit, so a comparison that is off
    // by one fails the test.
    const auto within = asset(json::most_normalizable_size(most_held));
    const auto beyond = asset(json::most_normalizable_size(most_held) + 1);
    auto metadata = mojang.old_metadata();
    metadata.set("assetIndex",
                 mojang.serve_assets({{"lang/within.json", within}, {"lang/beyond.json", beyond}}));
    mojang.publish(old_version, metadata);
    game::GameFiles game_files{paths(), net::HttpClient{{}, most_held}, platform::linux_system};
    const auto version = game_files.get_version_info({.id = std::string{old_version}}, Force, output.job());
    game_files.load_client_assets_and_libraries(version, output.job());
    // The first file has lost its padding and has its keys sorted, while the second is byte for
    // byte what was served. Both are found under the digest of the served text.
    EXPECT_EQ(read_file(object_path(within)), R"({"a":2,"b":1})");
    EXPECT_EQ(read_file(object_path(beyond)), beyond);
}

// What the normaliser counts of what it holds is what it holds in fact, some 20 MB of a language's names.
TEST(JsonAssets, AreNormalisedInAFewTimesTheirSizeOfMemory) {
    std::string text = "{";
    for (int index = 0; index < 600'000; ++index)
        text += fmt::format(R"("block.minecraft.item{}": "A block's name",)", index);
    // The last entry ends in a comma, which JSON does not allow before a closing brace, so the
    // brace takes its place.
    text.back() = '}';
    // Measuring starts only after the text has been built, so the bound covers what normalising
    // adds and not the input itself.
    const test::ResidentPeak peak;
    if (!peak.in_force())
        GTEST_SKIP() << "The memory that the code holds cannot be told here from a moment on";
    // The work has to be done before the peak is read, and an empty result would mean that nothing
    // was measured.
    EXPECT_FALSE(json::normalized_text(text).empty());
    EXPECT_LT(peak.most(), 2 * static_cast<std::int64_t>(text.size()));
}

TEST_F(GameFiles, ThatCannotBeWrittenAreNotBlamedOnTheDownload) {
    // This makes a folder with a file in it at the library's own path, so the finished download
    // cannot be put there. The failure must speak of writing, since the server did nothing wrong.
    write_file(paths().libraries / logger / "in the way", "");
    EXPECT_THAT(failure_of([&] { install(new_version, Force); }),
                testing::StartsWith("Failed to get game libraries: Failed to write library file: "));
}

TEST_F(GameFiles, LackingAnAssetAfterThreeAttemptsStillCountAsInstalled) {
    const auto music = StandInMojang::usual_assets().at("music/calm.ogg");
    // Each asset gets three attempts. Two answers cut short still leave a good third one, whereas
    // three corrupt answers use up all the attempts, so exactly one asset is missing.
    web.spoil(StandInMojang::asset_url("tap"), test::Fault::CutShort, 2);
    web.spoil(StandInMojang::asset_url(music), test::Fault::Corrupt, 3);
    install(new_version, Shallow);

    EXPECT_EQ(read_file(object_path("tap")), "tap");
    EXPECT_FALSE(path_exists(object_path(music)));
    EXPECT_TRUE(output.has_shown("Failed three times to download asset"));
    EXPECT_TRUE(output.has_shown("1 assets failed to download. Minecraft may not load properly."));

    // Torn within its size, so that only reading it shows the damage.
    const auto index = asset_index_path(paths(), new_version);
    // The six characters of "{ torn" and the spaces bring the file back to its old size, so a
    // Shallow update keeps it until reading it fails.
    write_file(index, "{ torn" + std::string(fs::file_size(index) - 6, ' '));
    install(new_version, Shallow);
    EXPECT_TRUE(output.has_shown("Failed to read asset index contents from file"));
    // The music's three faults are spent, so the index that was fetched again leads to the missing
    // asset and it now arrives.
    EXPECT_EQ(read_file(object_path(music)), music);
}

// A server that sends more than an asset's size, or an index that states sizes past any file's, would have
// each attempt write the file's whole bound again, or never stop.
TEST_F(GameFiles, AnAssetRefusedForItsSizeIsNotAskedAgain) {
    const std::string huge = "huge", endless = "endless";
    // A one-byte body repeated 2^40 times would be 1 TiB, with no announced length that could give
    // it away beforehand.
    const test::WebAnswer without_end{
        .body = "x", .announces_length = false, .repeats = std::uint64_t{1} << 40};
    web.serve_answer(StandInMojang::asset_url(huge), without_end);
    web.serve_answer(StandInMojang::asset_url(endless), without_end);
    // The digest is the true one and only the size is made up, so the size is what decides each
    // case: 100 GiB for one, 1000 bytes for the other.
    const auto entry = [](std::string_view contents, std::uint64_t size) {
        return Object{{"hash", std::string{hex_digest(DigestKind::Sha1, contents)}}, {"size", size}};
    };
    const auto index = json::to_text(json::Value{Object{
        {"objects",
         Object{{"huge", entry(huge, std::uint64_t{100} << 30)}, {"endless", entry(endless, 1000)}}}}});
    const std::string index_url = "https://piston-meta.mojang.com/assets/hostile.json";
    web.serve(index_url, index);
    auto metadata = mojang.new_metadata();
    // The index's own digest and size are correct, so it passes its checks and the install goes on
    // to the assets in it.
    metadata.set("assetIndex",
                 Object{{"id", "hostile"},
                        {"url", index_url},
                        {"sha1", std::string{hex_digest(DigestKind::Sha1, index)}},
                        {"size", index.size()}});
    mojang.publish(new_version, metadata);

    install(new_version, Shallow);
    // The one past the cap is not asked for at all, and the other is cut off at its size once.
    EXPECT_THAT(web.requests_to(StandInMojang::asset_url(huge)), IsEmpty());
    // An ordinary failed asset would be requested three times, so a single request shows that the
    // excess ended the attempts.
    EXPECT_THAT(web.requests_to(StandInMojang::asset_url(endless)), SizeIs(1));
    EXPECT_TRUE(output.has_shown("2 assets failed to download. Minecraft may not load properly."));
    EXPECT_TRUE(std::ranges::any_of(output.lines(), [](const std::string& line) {
        return line.find("; it is not tried again") != std::string::npos;
    })) << testing::PrintToString(output.lines());
    EXPECT_THAT(files_below(asset_objects_dir(paths())), IsEmpty());
}

// A failure that would only come again is not asked again, yet it reads as the three attempts do.
TEST_F(GameFiles, LackingAnAssetWhoseHostIsHeldAreAskedForOnce) {
    const auto tap = StandInMojang::asset_url("tap");
    // As with the index above, the wait asked for is more than 27 hours, so the host is not asked
    // again.
    web.serve_answer(tap, {.status = 429, .headers = {{"Retry-After", "100000"}}});
    install(new_version, Shallow);
    EXPECT_EQ(web.requests_to(tap).size(), 1U);
    EXPECT_FALSE(path_exists(object_path("tap")));
    EXPECT_TRUE(output.has_shown("Failed three times to download asset"));
    // Neither text contains the other, because the words "three times" stand in the middle of the
    // first, so the two checks are independent.
    EXPECT_FALSE(output.has_shown("Failed to download asset"));
}

TEST_F(GameFiles, LocatedByMavenNameAreFetchedSecurelyAndOnlyOnce) {
    const std::string path = "org/example/extra/1.2+b7/extra-1.2+b7-all.jar";
    // The library below gives its repository with http and no closing slash, but the file is
    // served at the https address. It is found only if the scheme is raised and the slash put in.
    web.serve("https://maven.example/repository/" + path, "jar");
    web.serve(StandInMojang::library_url("a/b/1/b-1.jar"), "jar");
    // The first name has four parts, the last a classifier that becomes "-all" in the file name;
    // the plus sign in the version is kept as it is. The second names no repository and is fetched
    // from the usual library host.
    const Array libraries{
        Object{{"name", "org.example:extra:1.2+b7:all"}, {"url", "http://maven.example/repository"}},
        Object{{"name", "a:b:1"}}};
    EXPECT_EQ(install_with("libraries", libraries), "no failure");
    EXPECT_THAT(files_below(paths().libraries), ElementsAre("a/b/1/b-1.jar", path));

    // Neither library states a digest or a size, so a Full update has nothing to compare and keeps
    // the files that are there.
    install(old_version, Full);
    EXPECT_THAT(web.requested_urls(), IsEmpty());
}

TEST_F(GameFiles, ThatAreMalformedOrWouldLeaveTheStoreAreRefused) {
    const auto with_library = [&](const Object& library) {
        return install_with("libraries", Array{library});
    };
    // The library's natives name the "linux" classifier, the system that the fixture installs for
    // by default, so whatever is passed under that key is the archive that gets used.
    const auto natives = [](const Object& classifiers) {
        return Object{{"name", "n"},
                      {"natives", Object{{"linux", "linux"}}},
                      {"downloads", Object{{"classifiers", classifiers}}}};
    };
    // Two different paths climb out here: that of an entry inside the archive, and that of the
    // archive itself. Each has to be refused at its own step.
    const auto escaping_entry =
        mojang.serve_artifact("n.jar", test::make_zip({{"../../../../evil.so", "x"}}));
    const auto escaping_path = mojang.serve_artifact("../../evil.so", "x");

    EXPECT_THAT(with_library({{"name", "a:b"}}), EndsWith("Invalid Maven format"));
    // The classifier is named but no artifact is listed under it, so this must fail and not be
    // passed over as a library without natives.
    EXPECT_THAT(with_library(natives({})), EndsWith("Native lib artifact does not exist"));
    EXPECT_THAT(with_library(natives({{"linux", escaping_entry}})),
                EndsWith("Failed to extract native library n: Invalid compressed file path"));
    EXPECT_THAT(with_library(natives({{"linux", escaping_path}})), HasSubstr("../../evil.so"));
    // The player is told which file to delete, above the archive library's own line.
    EXPECT_THAT(
        with_library(natives({{"linux", mojang.serve_artifact("d.jar", "not an archive")}})),
        testing::MatchesRegex(".*: The native library .*d\\.jar is damaged; delete it and launch again: .+"));
    // Nor is damage met only as an entry is inflated taken for the launcher's own failure.
    std::string noise;
    // A small generator with a fixed start gives the same bytes on every run. Unsigned arithmetic
    // wraps at 32 bits and the top 8 are taken: the first state is 1,103,527,590, which gives 65,
    // the letter A. Such bytes hardly compress, so the entry's data fills most of the archive.
    for (std::uint32_t state = 1; noise.size() < 4096;)
        noise += static_cast<char>((state = state * 1'103'515'245U + 12'345U) >> 24U);
    auto torn = test::make_zip({{"lib.so", noise}});
    // A third of the way in lies the data of the entry, not the directory at the end of the
    // archive, so it opens normally and the damage is met only while unpacking.
    torn[torn.size() / 3] ^= 0x55;
    EXPECT_THAT(
        with_library(natives({{"linux", mojang.serve_artifact("e.jar", torn)}})),
        testing::MatchesRegex(".*: The native library .*e\\.jar is damaged; delete it and launch again: .+"));
    // What a native claims to inflate to must fit the disk before a byte of it is written.
    const auto natives_folder = natives_dir(paths(), old_version);
    // The archive states a size of 2^60 bytes, which is the 1.0 EiB in the message, while the
    // archive itself can be small.
    const auto claiming =
        mojang.serve_artifact("c.jar", test::make_claiming_tar_gz("huge.so", std::uint64_t{1} << 60));
    EXPECT_THAT(with_library(natives({{"linux", claiming}})),
                testing::AllOf(HasSubstr("huge.so needs 1.0 EiB, but only "),
                               HasSubstr(" are free on the disk of " + to_utf8(natives_folder))));
    EXPECT_FALSE(path_exists(natives_folder / "huge.so"));
    // The old version also places its assets by name, so an asset's name could lead out of the
    // folder just as an archive entry could.
    EXPECT_THAT(install_with("assetIndex", mojang.serve_assets({{"../../../../evil.so", "x"}})),
                HasSubstr("evil.so"));
    EXPECT_FALSE(path_exists(paths().data / "evil.so"));

    // The index served is sound but its stated SHA-1 belongs to something else, so the failure
    // must come from the digest check and name the host.
    auto altered_index = mojang.serve_assets({});
    altered_index.set("sha1", std::string(40, '0'));
    EXPECT_THAT(
        install_with("assetIndex", altered_index),
        EndsWith(
            "asset index failed its hash check: piston-meta.mojang.com sent a file that does not match its "
            "digest. Try again later"));
}

TEST(UpdateManager, FetchesByDepthPresenceAndDigest) {
    const test::TemporaryFolder folder;
    const auto empty = folder.path() / "empty";
    const auto abc = folder.path() / "abc";
    const auto missing = folder.path() / "missing";
    write_file(empty, "");
    write_file(abc, "abc");
    // This is the published SHA-1 of "abc", so it holds independently of the project's own digest
    // code.
    const std::string abc_sha1 = "a9993e364706816aba3e25717850c26c9cd0d89d";
    // Each row gives depth, file, stated digest, stated size and whether to fetch. Shallow ignores
    // the digest: "wrong" passes, but a size of 6 for three bytes does not. An empty file counts
    // as missing unless its stated size is 0. Full ignores case and outer spaces in a digest, and
    // a blank one leaves only the size to compare. Force fetches even a file that matches in full.
    const std::tuple<UpdateDepth, fs::path, std::string, std::optional<std::uint64_t>, bool> cases[] = {
        {Shallow, abc, "wrong", {}, false},
        {Shallow, abc, "wrong", 3, false},
        {Shallow, abc, abc_sha1, 6, true},
        {Shallow, empty, "", {}, true},
        {Shallow, empty, "", 0, false},
        {Shallow, missing, abc_sha1, {}, true},
        {Full, abc, "  A9993E364706816ABA3E25717850C26C9CD0D89D ", 3, false},
        {Full, abc, "wrong", {}, true},
        {Full, abc, " ", {}, false},
        {Full, abc, "", 2, true},
        {Full, empty, "", {}, true},
        {Force, abc, abc_sha1, 3, true},
    };
    // The text after each check names the failing row; 999 stands for a size that was not stated.
    for (const auto& [depth, path, sha1, size, fetched] : cases)
        EXPECT_EQ(UpdateManager{depth}.should_update_hashed_file(path, sha1, size), fetched)
            << static_cast<int>(depth) << ' ' << to_utf8(path.filename()) << " '" << sha1 << "' "
            << size.value_or(999);
    // With no digest or size in question, an empty file that exists is good enough even for a Full
    // update, unlike in the table above.
    EXPECT_FALSE(UpdateManager{Full}.should_update_file(empty));
    // The second argument decides whether digests are compared, whatever the depth would do by
    // itself: true makes Shallow notice the wrong digest, and false makes Full pass over it.
    EXPECT_TRUE((UpdateManager{Shallow, true}.should_update_hashed_file(abc, "wrong")));
    EXPECT_FALSE((UpdateManager{Full, false}.should_update_hashed_file(abc, "wrong")));
}

} // namespace
} // namespace zorv::game
