/*
 * Fetches versions from test services through the stored manifest and checks what is asked of the
 * network, what is kept on disk and which words a failure carries. The fixture's load makes a
 * fresh GameFiles over the same data folder each time, so a load builds on an earlier one through
 * the store. Tests that need a size cap or a stall limit set up a GameFiles with a client of their
 * own. Others read or write the documents as JSON alone, with no service.
 */
#include "base/digest.h"
#include "base/json/record.h"
#include "game/file_locations.h"
#include "net/download.h"
#include "support/base/archive_builder.h"
#include "support/base/failure_of.h"
#include "support/game/game_services.h"
#include "support/platform/resident_peak.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>

namespace zorv::game {
namespace {

using enum UpdateDepth;
using test::failure_of;
using test::StandInMojang;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

struct Versions : testing::Test, test::GameServices {
    LoadedVersion load(std::string version, UpdateDepth depth = Shallow,
                       std::vector<VersionEntry> extra = {}) {
        // What a test reads from web and output after a load then belongs to that load alone.
        web.forget_requests();
        output.clear();
        auto game_files = new_game_files();
        game_files.add_versions(std::move(extra));
        return game_files.get_version_info(MinecraftVersion::parse(std::move(version)), depth, output.job());
    }
};

TEST_F(Versions, ComeFromTheStoredManifestForAsLongAsItListsThem) {
    EXPECT_EQ(load("latest").id, "9.1");
    // The service now offers something newer than the stored manifest, which must not matter while
    // the stored one can answer.
    mojang.publish("9.2", mojang.new_metadata());

    EXPECT_EQ(load("latest").id, "9.1");
    EXPECT_THAT(web.requests(), IsEmpty());
    EXPECT_THAT(output.lines(), IsEmpty());

    // 9.2 is missing from the stored manifest, so the manifest is fetched again and the id is
    // found.
    EXPECT_EQ(load("9.2").id, "9.2");
    EXPECT_EQ(load("latest_snapshot").id, "23w13a");
    EXPECT_EQ(failure_of([&] { load("1.0"); }),
              "Failed to get or install version: Failed to get client meta: "
              "The version manifest lists no Minecraft version '1.0': choose a version that it lists: "
              "Minecraft version does not exist or was not found in the manifest");
    EXPECT_EQ(test::player_sentence_of([&] { load("1.0"); }),
              "The version manifest lists no Minecraft version '1.0': choose a version that it lists");
}

TEST_F(Versions, AreListedFromTheStoredManifestWhenTheServiceIsDown) {
    const auto list = [&](UpdateDepth depth) {
        return new_game_files().get_version_manifest({}, depth, output.job()).list;
    };
    // The first answer breaks off, and the list still arrives by a second try. That also fills the
    // store on which the offline part below rests.
    web.spoil(StandInMojang::manifest_url, test::Fault::CutShort);
    const auto fresh = list(Shallow);
    EXPECT_THAT(fresh, ElementsAre("0.9 Classic", "13w48b", "23w13a", "9.1"));
    EXPECT_TRUE(output.has_shown("Redownloading"));

    web.set_offline(true);
    // Full falls back on the stored copy when the service cannot be reached; Force does not and so
    // fails.
    EXPECT_EQ(list(Full), fresh);
    EXPECT_TRUE(output.has_shown("using the stored copy"));
    EXPECT_THAT(failure_of([&] { list(Force); }),
                StartsWith("Failed to get version manifest: Failed to get version manifest: "
                           "Failed to download manifest contents: "));
}

// Asking again would only wait as long again, or bring as much again, before the player hears why: the second
// try is shown as ever, and fails at once in the words of the first.
TEST_F(Versions, AManifestThatStalledOrWasSentAwayIsNotAskedForAgain) {
    const auto list = [&] {
        return GameFiles{paths(), net::HttpClient{{.stall = test::short_stall}}, platform::host_system()}
            .get_version_manifest({}, Force, output.job())
            .list;
    };
    // The answers are a stall, redirects to http and ftp, a wait of 100000 seconds (more than 27
    // hours) and two bodies of 65 MiB. One of these announces its 65 << 20 bytes ahead, the other
    // repeats 1 MiB 65 times with no length given, so the excess has to be noticed both before and
    // during reading.
    for (const auto& answer :
         {test::WebAnswer{.body = "{\"versions\": []}", .fault = test::Fault::Stall},
          test::WebAnswer::redirect("http://piston-meta.mojang.com/elsewhere.json"),
          test::WebAnswer::redirect("ftp://piston-meta.mojang.com/elsewhere.json"),
          test::WebAnswer{.status = 429, .headers = {{"Retry-After", "100000"}}},
          test::WebAnswer{.body = "[", .claimed_length = std::uint64_t{65} << 20},
          test::WebAnswer{.body = std::string(1 << 20, ' '), .announces_length = false, .repeats = 65}}) {
        web.serve_answer(StandInMojang::manifest_url, answer);
        web.forget_requests();
        output.clear();
        const auto failure = attempt([&] { list(); });
        ASSERT_TRUE(failure);
        const auto& chain = failure->chain();
        // The chain runs from the outer words to the cause, so the entry after this one is the
        // reason that the output has to repeat.
        const auto retried = std::ranges::find(chain, "Failed to download manifest contents");
        ASSERT_LT(retried + 1, chain.end());
        EXPECT_EQ(web.requests_to(StandInMojang::manifest_url).size(), 1U);
        const auto lines = output.lines();
        const auto shown = std::ranges::find(lines, "Error: Failed to obtain version manifest");
        ASSERT_LE(shown + 3, lines.end()) << testing::PrintToString(lines);
        EXPECT_EQ(shown[1], "Error: " + retried[1]);
        EXPECT_EQ(shown[2], "Redownloading...");
    }
}

// A refusal whose wait is already over asks for none: the second try is made, and the game goes on.
TEST_F(Versions, AManifestRefusedWithAWaitAlreadyOverIsAskedForAgain) {
    // The manifest has to be fetched before the answers in turn take over its address, and the
    // requests are forgotten afterwards, so that the count of 2 below covers the refusal and the
    // good answer alone.
    const auto manifest = net::download_text(StandInMojang::manifest_url, net::HttpClient{}, {});
    web.serve_in_turn(
        StandInMojang::manifest_url,
        {{.status = 429, .headers = {{"Retry-After", "Sat, 01 Jan 2000 00:00:00 GMT"}}}, {.body = manifest}});
    web.forget_requests();
    output.clear();
    EXPECT_THAT(new_game_files().get_version_manifest({}, Force, output.job()).list,
                testing::Contains("9.1"));
    EXPECT_EQ(web.requests_to(StandInMojang::manifest_url).size(), 2U);
    EXPECT_TRUE(output.has_shown("Redownloading"));
}

TEST_F(Versions, OfPluginsReplaceOrFollowMojangsAndMayBeZipped) {
    auto metadata = mojang.new_metadata();
    metadata.set("mainClass", "modded.Main");
    // The folder is the last entry, yet last.json is the document: folders are passed over and the
    // last file is taken. The main class checked below tells it from first.json, which is an empty
    // object.
    const auto zip = test::make_zip({{"first.json", "{}"},
                                     {"last.json", json::to_text(metadata)},
                                     {"folder/", "", ArchiveEntry::Kind::Folder}});
    web.serve("https://plugin.example/combat.zip", zip);
    // The digest is that of the archive, not of the document inside, and the space before it must
    // not make the check fail.
    const std::vector<VersionEntry> extra{{.id = "combat",
                                           .url = "https://plugin.example/combat.zip",
                                           .is_zipped = true,
                                           .sha1 = " " + hex_digest(DigestKind::Sha1, zip)},
                                          {.id = "13w48b", .url = "https://plugin.example/other.json"}};

    const auto version = load("combat", Shallow, extra);
    EXPECT_EQ(version.meta->main_class, "modded.Main");
    // 13w48b keeps its place and takes the plugin's address, while combat, which the manifest did
    // not have, goes to the end.
    EXPECT_THAT(version.versions->list, ElementsAre("0.9 Classic", "13w48b", "23w13a", "9.1", "combat"));
    EXPECT_EQ(version.versions->manifest.find("13w48b")->url, "https://plugin.example/other.json");

    load("combat", Full, extra);
    EXPECT_THAT(web.requests(), IsEmpty());
}

TEST_F(Versions, ThatComeZippedMustHoldAFile) {
    const std::pair<std::string, std::string> cases[] = {
        {test::make_zip({}), "Zipped client meta has no files inside"},
        {test::make_zip({{"a/", "", ArchiveEntry::Kind::Folder}}), "No files found for use in zip file"},
        {"{}", "Failed to open zip archive: "},
    };
    for (const auto& [zip, failure] : cases) {
        web.serve("https://plugin.example/v.zip", zip);
        EXPECT_THAT(
            failure_of([&] {
                load("v", Shallow, {{.id = "v", .url = "https://plugin.example/v.zip", .is_zipped = true}});
            }),
            StartsWith("Failed to get or install version: Failed to get client meta: " + failure));
    }
}

// A zipped document is held to the cap of one that comes unzipped, however far the archive would inflate.
TEST_F(Versions, ThatComeZippedAreHeldToTheCapOfADocument) {
    constexpr std::uint64_t cap = std::uint64_t{1} << 20;
    const auto metadata = json::to_text(mojang.new_metadata());
    // With the cap at 1048576 bytes, a document of 1047552 passes, while one of 1048577, a single
    // byte over, is refused and not stored.
    const struct {
        std::uint64_t inflated;
        bool taken;
    } cases[] = {{cap - 1024, true}, {cap + 1, false}, {cap * 40, false}};
    for (const auto& [inflated, taken] : cases) {
        // Spaces after a JSON document change nothing in it, so the padding sets the exact size
        // and leaves it valid. The sizes must not be below that of the metadata, or the unsigned
        // subtraction would wrap around.
        const auto zip =
            test::make_zip({{"v.json", metadata + std::string(inflated - metadata.size(), ' ')}});
        web.serve("https://plugin.example/v.zip", zip);
        GameFiles game_files{paths(), net::HttpClient{{}, cap}, platform::linux_system};
        game_files.add_versions({{.id = "v", .url = "https://plugin.example/v.zip", .is_zipped = true}});
        const auto failure = failure_of(
            [&] { game_files.get_version_info(MinecraftVersion::parse("v"), Force, output.job()); });
        if (taken) {
            EXPECT_EQ(failure, "no failure");
            EXPECT_EQ(read_file(client_meta_path(paths(), "v")).size(), inflated);
        } else {
            EXPECT_THAT(failure,
                        EndsWith("Failed to read zip file: The zipped client meta's file v.json is more "
                                 "than the 1048576 bytes that a version's document may be"))
                << inflated;
            EXPECT_FALSE(path_exists(client_meta_path(paths(), "v"))) << inflated;
        }
        // The document stored by the accepted case would otherwise still be there when the next
        // round checks that none exists.
        remove_path(client_meta_path(paths(), "v"));
    }

    // An archive that states less than its file inflates to is refused as the pieces pass the cap.
    auto zip = test::make_zip({{"v.json", metadata + std::string(cap * 2, ' ')}});
    // Writes 100 (0x64, little-endian) over the four-byte size found size_at bytes after each
    // signature. A field of zeros is left alone, as a local header may hold zeros when the size
    // follows the data. The explicit length 4 is needed because the literal contains null bytes.
    const auto understate = [&](std::string_view signature, std::size_t size_at) {
        for (auto at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 1))
            if (const auto field = at + size_at; zip.substr(field, 4) != std::string(4, '\0'))
                zip.replace(field, 4, std::string{"\x64\0\0\0", 4});
    };
    // In the ZIP format the uncompressed size lies 22 bytes into a local file header and 24 bytes
    // into a central directory entry. Both are changed, so neither gives away the true size of
    // more than 2 MiB.
    understate("PK\x03\x04", 22);
    understate("PK\x01\x02", 24);
    web.serve("https://plugin.example/v.zip", zip);
    GameFiles game_files{paths(), net::HttpClient{{}, cap}, platform::linux_system};
    game_files.add_versions({{.id = "v", .url = "https://plugin.example/v.zip", .is_zipped = true}});
    EXPECT_THAT(
        failure_of([&] { game_files.get_version_info(MinecraftVersion::parse("v"), Force, output.job()); }),
        EndsWith("Failed to read zip file: The zipped client meta's file v.json is more than the 1048576 "
                 "bytes that a version's document may be"));
    EXPECT_FALSE(path_exists(client_meta_path(paths(), "v")));
}

// A text that doubles as it grows holds its old room beside twice as much, so a document near the cap held
// up to twice the cap for a moment.
TEST(ZippedVersionDocument, IsHeldInNoMoreThanItsSize) {
    constexpr std::int64_t mebibyte = 1 << 20;
    std::string text = "{}";
    // White space that deflates some twenty times, within the ratio that an archive may inflate by.
    const std::string_view spaces = " \n\t\r";
    // A fixed start makes the same text on each run, and the unsigned arithmetic simply wraps. The
    // top four bits are zero for about one state in sixteen; then the next four bits pick one of
    // the four white-space characters, and otherwise a plain space is added. The text stays valid
    // JSON throughout.
    std::uint32_t state = 1;
    while (text.size() < 20 * mebibyte) {
        state = state * 1664525 + 1013904223;
        text += (state >> 28) == 0 ? spaces[(state >> 24) % 4] : ' ';
    }
    auto zip = test::make_zip({{"first.json", "{}"}, {"v.json", text}});
    const auto size = text.size();
    text = {};
    const test::ResidentPeak peak;
    if (!peak.in_force())
        GTEST_SKIP() << "The memory that the code holds cannot be told here from a moment on";
    std::string file;
    // The archive is handed over by move, so that no second copy of it stays with the caller and
    // counts in the peak.
    EXPECT_EQ(failure_of([&] { file = last_file_of_zip(std::move(zip), 24 * mebibyte); }), "no failure");
    EXPECT_EQ(file.size(), size);
    // For 20 MiB of text the bound comes to 24 MiB, which leaves 4 MiB for everything besides the
    // document itself.
    EXPECT_LT(peak.most(), static_cast<std::int64_t>(size) + 4 * mebibyte);
}

TEST_F(Versions, KeepTheirStoredMetadataUntilAVerifiedOneArrives) {
    const auto url = StandInMojang::metadata_url("9.1");
    const auto path = client_meta_path(paths(), "9.1");
    load("9.1");
    const auto stored = read_file(path);

    web.spoil(url, test::Fault::Corrupt);
    EXPECT_THAT(
        failure_of([&] { load("9.1", Force); }),
        EndsWith("Downloaded client metadata for 9.1 failed its hash check: piston-meta.mojang.com sent "
                 "a file that does not match its digest. Try again later"));
    EXPECT_EQ(read_file(path), stored);
    // A network's sign-in page in its place is named as such, beneath the check's own words.
    web.serve_answer(url, {.body = "<html>Sign in</html>", .content_type = "text/html"});
    // A load that succeeds gives no error to look at; the default then makes the checks below fail
    // with a readable text.
    const auto page = attempt([&] { load("9.1", Force); }).value_or(Error{"no failure"});
    EXPECT_THAT(page.one_line(), HasSubstr("Downloaded client metadata for 9.1 failed its hash check"));
    EXPECT_THAT(page.player_sentence(),
                StartsWith("piston-meta.mojang.com answered with a web page instead"));
    EXPECT_EQ(read_file(path), stored);
    // Puts the good document back on the service from the stored copy, which has to happen before
    // that copy is torn below.
    web.serve(url, read_file(path));

    write_file(path, "{ torn");
    load("9.1");
    // The stored manifest still serves, so the one document is all that is fetched.
    EXPECT_THAT(web.requested_urls(), ElementsAre(url));
    EXPECT_TRUE(output.has_shown("Cached client metadata for 9.1 is unreadable"));
    EXPECT_EQ(read_file(path), stored);
}

TEST_F(Versions, CannotLeaveTheStoreByTheirId) {
    // The address leads to a good document, which leaves the id as the reason to fail.
    EXPECT_THAT(failure_of([&] {
                    load("../../x", Shallow, {{.id = "../../x", .url = StandInMojang::metadata_url("9.1")}});
                }),
                HasSubstr("../../x"));
    EXPECT_FALSE(path_exists(paths().data / "x.json"));
}

TEST(ClientMeta, ReadsNullAsAbsentAndRefusesWhatItsTablesDoNotAllow) {
    const std::string rest = R"("libraries": [], "mainClass": "M")";
    const auto with = [&](std::string_view members) { return fmt::format("{{{}, {}}}", members, rest); };
    // majorVersion has to fit 16 unsigned bits: 65535 is read, 65536 and -1 are refused. The two
    // argument names count as one field, of which a document needs exactly one. An unknown
    // architecture inside a rule makes the whole arguments value unreadable. In array form the
    // length has to match: a client takes two elements and an artifact three.
    const std::pair<std::string, std::string> cases[] = {
        {with(R"("minecraftArguments": "a", "assets": null, "downloads": null, "javaVersion": null,)"
              R"( "logging": null, "assetIndex": null)"),
         "no failure"},
        {with(
             R"("arguments": "a", "downloads": {"client": {"url": "u"}}, "javaVersion": {"majorVersion": 65535})"),
         "no failure"},
        {with(R"("arguments": "a", "minecraftArguments": "b")"), "duplicate field `arguments`"},
        {"{" + rest + "}", "missing field `arguments`"},
        {with(R"("arguments": "a", "javaVersion": {"majorVersion": 65536})"), "expected u16"},
        {with(R"("arguments": "a", "javaVersion": {"majorVersion": -1})"), "expected u16"},
        {with(R"("arguments": "a", "javaVersion": {"majorVersion": "8"})"), "expected u16"},
        {with(R"("arguments": {"jvm": [{"rules": [{"action": "allow", "os": {"arch": "riscv64"}}],)"
              R"( "value": "x"}], "game": []})"),
         "untagged enum Arguments"},
        // In array form only the fields of the tables, whatever else is read by key.
        {with(R"("arguments": "a", "assetIndex": ["u"], "downloads": {"client": ["u", "h"]})"), "no failure"},
        {with(R"("arguments": "a", "assetIndex": ["u", "h", 1])"),
         "invalid length 3, expected struct AssetIndexInfo with 1 element"},
        {with(R"("arguments": "a", "downloads": {"client": ["u", "h", 1]})"),
         "invalid length 3, expected struct DownloadInfo with 2 elements"},
        {with(R"("arguments": "a", "downloads": {"client": ["u"]})"),
         "invalid length 1, expected struct DownloadInfo with 2 elements"},
        {R"({"arguments": "a", "mainClass": "M", "libraries": [{"name": "a:b:1", "downloads": {"artifact": ["p", "u", "h"]}}]})",
         "no failure"},
        {R"({"arguments": "a", "mainClass": "M", "libraries": [{"name": "a:b:1", "downloads": {"artifact": ["p", "u", "h", 1]}}]})",
         "invalid length 4, expected struct Artifact with 3 elements"},
    };
    for (const auto& [text, failure] : cases) {
        const auto& document = text;
        // The documents that should be read go through the same check, as failure_of answers "no
        // failure" when nothing is thrown.
        EXPECT_THAT(failure_of([&] { json::read_text<ClientMeta>(document); }), HasSubstr(failure)) << text;
    }
}

TEST(VersionManifest, IsStoredCompactlyWithOnlyTheKeysThatSaySomething) {
    VersionManifest manifest;
    manifest.versions = {{.id = "a", .type = "pending", .url = "u"},
                         {.id = "b", .url = "v", .is_zipped = true, .source = "s", .sha1 = "h"}};
    const auto text = json::to_text(manifest);
    // latest is written as null and b's type as "release" though neither was set, while the flag,
    // source and digest that a leaves unset are dropped.
    EXPECT_EQ(text,
              R"({"latest":null,"versions":[{"id":"a","type":"pending","url":"u"},)"
              R"({"id":"b","type":"release","url":"v","is_zipped":true,"source":"s","sha1":"h"}]})");
    // Keys that were left out must come back as their defaults, or the lists would differ.
    EXPECT_EQ(json::read_text<VersionManifest>(text).versions, manifest.versions);
}

} // namespace
} // namespace zorv::game
