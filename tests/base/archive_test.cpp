/*
 * Builds small archives in memory, extracts them into a temporary folder and compares the files,
 * links and error messages that result. Tests of behaviour that both formats share run once for
 * zip and once for gzipped tar, through a parameterized fixture; those that patch or rely on one
 * format's bytes build that format directly. Failures are compared by their text, so a change of
 * wording shows up here. A trial link decides which expectations apply where the system refuses
 * symbolic links. The gzip tests at the end need no folder and work on strings alone.
 */
#include "base/archive.h"

#include "platform/file_system.h"
#include "support/base/archive_builder.h"
#include "support/base/failure_of.h"
#include "support/platform/on_windows.h"
#include "support/platform/temporary_folder.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace zorv {
namespace {

using enum ArchiveEntry::Kind;
using platform::ArchiveKind;
using test::failure_of;
using test::files_below;
using test::Member;
using testing::ElementsAre;
using testing::StartsWith;

/// Windows lets only some users make them.
bool links_allowed(const fs::path& folder) {
    // The target need not exist for a link to be made. Only an error that the platform layer
    // classes as a refusal means no; any other one goes on to the caller, so that a broken folder
    // does not pass for a missing right.
    try {
        platform::create_symbolic_link("anywhere", folder / "trial-link");
    } catch (const std::system_error& error) {
        if (platform::is_link_refusal(error.code()))
            return false;
        throw;
    }
    // Tests compare the whole list of files below this folder, so the trial must leave nothing
    // there.
    platform::remove_tree(folder / "trial-link");
    return true;
}

// Gives each test its own folder, with the target two levels down. An entry that climbs one level
// out of the target lands in "a", still below the temporary folder, where files_below would find
// it.
class Archives : public testing::TestWithParam<ArchiveKind> {
protected:
    // Goes by way of a file on disk, so reading the file is covered too. Failures of entries met
    // on this way begin with "Failed to extract zip file: " for both formats, while
    // Archive::from_memory gives them without it.
    void extract(const std::string& bytes) {
        write_file(folder / "archive", bytes);
        extract_archive(folder / "archive", target);
    }
    std::string archive_of(const std::vector<Member>& members) {
        return test::make_archive(GetParam(), members);
    }

    // Must stay declared before the target, whose initializer uses it: members are initialized in
    // the order of their declaration.
    test::TemporaryFolder folder;
    fs::path target = folder / "a/target";
};

// Each TEST_P runs once per value, so its body has to hold for both formats or ask GetParam()
// where they differ.
INSTANTIATE_TEST_SUITE_P(Both, Archives, testing::Values(ArchiveKind::Zip, ArchiveKind::TarGz));

// The stand-in runtimes are made again for each answer that gives their digest, and must not change.
TEST(MadeUpArchives, RecordNoTime) {
    const auto archive = test::make_archive(ArchiveKind::TarGz, {{"a", "same"}});
    ASSERT_GE(archive.size(), 8U);
    // Bytes 4 to 7 of a gzip header hold the modification time, and zero means that none is given.
    // A real time there would change the bytes, and with them the digest, from one run to the
    // next.
    EXPECT_EQ(archive.substr(4, 4), std::string(4, '\0')) << "the gzip header's time";
}

TEST_P(Archives, ExtractsNamesInAnyScriptModesAndLinksThatStayInside) {
    // The last entry climbs, but only from jre/x back to jre, so it is accepted and lands at
    // jre/release. The links in jre/legal/xml go up one level and down into base, which also stays
    // inside.
    extract(archive_of({{"./", "", Folder},
                        {"jre/bin/java", "program", File, true},
                        {"jre/legal/base/مجوز", "licence"},
                        {"jre/legal/xml/LICENSE", "../base/مجوز", SymbolicLink},
                        {"jre/legal/xml/مجوز", "../base/مجوز", SymbolicLink},
                        {"jre/empty/", "", Folder},
                        {"jre/x/../release", std::string(400'000, 'r')}}));

    // Holds with or without links, since a refused link leaves a copy of its target under the same
    // name. The empty folder is no file and is therefore asked for separately.
    EXPECT_THAT(files_below(target),
                ElementsAre("jre/bin/java",
                            "jre/legal/base/مجوز",
                            "jre/legal/xml/LICENSE",
                            "jre/legal/xml/مجوز",
                            "jre/release"));
    EXPECT_EQ(fs::file_size(target / "jre/release"), 400'000);
    EXPECT_TRUE(fs::is_directory(target / "jre/empty"));
    // Copies have no link text to read. The skip returns from the test at once, so the check of
    // the mode bits is left out with it.
    if (!links_allowed(folder.path()))
        GTEST_SKIP() << "This user may not create symbolic links";
    // Compares the text of the link and not what it leads to: the relative path must come through
    // unchanged.
    for (const auto* link : {"jre/legal/xml/LICENSE", "jre/legal/xml/مجوز"})
        EXPECT_EQ(fs::read_symlink(target / to_path(link)), to_path("../base/مجوز"));
    ZORV_SKIP_ON_WINDOWS("Windows keeps no executable mode bits");
    EXPECT_NE(fs::status(target / "jre/bin/java").permissions() & fs::perms::owner_exec, fs::perms::none);
}

// Of an archive made on Unix, extracted by a user whom Windows lets make no link.
TEST_P(Archives, LinksThatTheSystemRefusesAreCopiesOfTheirTargetsOrLeftOut) {
    // The order of the members matters: "copy" comes before the file it leads to, and "chain"
    // leads to another link. A copy can therefore not simply be taken at the moment when its link
    // is met.
    auto archive = Archive::from_memory(archive_of({{"copy", "data/file", SymbolicLink},
                                                    {"data/file", "x"},
                                                    {"data/sub/inner", "y"},
                                                    {"folder", "data/sub", SymbolicLink},
                                                    {"chain", "copy", SymbolicLink},
                                                    {"dangling", "data/missing", SymbolicLink}}));
    // Returns the names of the links that were not made, in the order of the archive.
    const auto not_made = archive.extract(target);
    if (links_allowed(folder.path())) {
        EXPECT_THAT(not_made, ElementsAre());
        EXPECT_EQ(fs::read_symlink(target / "chain"), "copy");
        EXPECT_EQ(read_file(target / "chain"), "x");
        return;
    }
    // "dangling" is reported like the others but leaves no file, having nothing to copy. "folder"
    // becomes a real folder with a copy of inner, and "chain" gets its "x" by way of "copy" from
    // data/file.
    EXPECT_THAT(not_made, ElementsAre("copy", "folder", "chain", "dangling"));
    EXPECT_THAT(files_below(target),
                ElementsAre("chain", "copy", "data/file", "data/sub/inner", "folder/inner"));
    EXPECT_EQ(read_file(target / "chain"), "x");
    EXPECT_EQ(read_file(target / "folder/inner"), "y");
    EXPECT_EQ(
        links_not_made(not_made),
        "This user may not make symbolic links, so these were copied from their targets, or left out where "
        "those were missing: copy, folder, chain, dangling");
}

TEST_P(Archives, HostileEntriesWriteNothingOutside) {
    // The absolute form of the place that "../evil" reaches from the target.
    const auto outside = to_utf8(folder / "a/evil");
    // Backslashes and drive letters are refused on each system, not only on Windows. In the "up"
    // and "evil" cases the link itself is refused, so the entry that would go through it is never
    // reached. In the last case "." is an allowed target and "here" is made; the failure is that
    // the next entry would be placed through that link.
    const std::pair<std::vector<Member>, std::string> cases[] = {
        {{{"../evil", "x"}}, "Invalid file path"},
        {{{"b/../../evil", "x"}}, "Invalid file path"},
        {{{"..\\evil", "x"}}, "Invalid file path"},
        {{{outside, "x"}}, "Invalid file path"},
        {{{"C:\\evil", "x"}}, "Invalid file path"},
        {{{"up", "..", SymbolicLink}, {"up/evil", "x"}}, "Invalid symlink target path"},
        {{{"evil", outside, SymbolicLink}, {"evil", "x"}}, "Invalid symlink target path"},
        {{{"here", ".", SymbolicLink}, {"here/up", "..", SymbolicLink}}, "Invalid base path"},
    };
    const bool links = links_allowed(folder.path());
    // Only the zip reader puts words of its own before the problem.
    const std::string reader = GetParam() == ArchiveKind::Zip ? "invalid Zip archive: " : "";
    for (const auto& [members, problem] : cases) {
        // Where links are refused, none is on the way.
        if (problem == "Invalid base path" && !links)
            continue;
        const auto bytes = archive_of(members);
        EXPECT_EQ(failure_of([&] { extract(bytes); }),
                  fmt::format("Failed to extract zip file: {}{}", reader, problem));
        // The failure may come after the target was made, as with the link "here". Removing it
        // keeps one case from changing the next and leaves the archive itself as the one file to
        // be found.
        remove_path(target);
        EXPECT_THAT(files_below(folder.path()), ElementsAre("archive")) << members[0].name;
    }
}

// A few kilobytes that would inflate to as much as the attacker likes, beside a file of the player's.
TEST_P(Archives, AnEntryThatInflatesFarBeyondItsArchiveIsNeverWritten) {
    write_file(target / "options.txt", "the player's");
    // The small entry comes first, so that extraction has already written something when it meets
    // the large one.
    const auto bomb =
        archive_of({{"natives/small.so", "x"}, {"natives/bomb.so", std::string(16 << 20, '\0')}});
    ASSERT_LT(bomb.size(), 100'000);
    // The limit grows with the archive: 16 MiB of zeros deflate to roughly 16 KiB, and a hundred
    // times that is about 1.6 MiB. The 9 point something here, against 8.0 MiB for a tiny archive
    // in a later test, fits a fixed 8 MiB plus that share.
    EXPECT_THAT(
        failure_of([&] { extract(bomb); }),
        testing::MatchesRegex("Failed to extract zip file: natives/bomb\\.so would inflate the archive past "
                              "9\\.. MiB, over 100 times its size, which no real archive does"));
    // A refusal does not undo what was extracted before it, nor touch what was already in the
    // folder.
    EXPECT_THAT(files_below(target), ElementsAre("natives/small.so", "options.txt"));
    EXPECT_EQ(read_file(target / "options.txt"), "the player's");

    auto archive = Archive::from_memory(bomb);
    EXPECT_THAT(failure_of([&] { archive.read("natives/bomb.so"); }),
                StartsWith("natives/bomb.so would inflate"));
    // A hundred thousand times some 16 KiB is far above 16 MiB, so the same read now succeeds. It
    // also shows that the refused read left the archive usable.
    archive.limit_inflation({.ratio = 100'000});
    EXPECT_EQ(archive.read("natives/bomb.so").value().size(), 16 << 20);
}

TEST_P(Archives, ALinkCannotClimbOutByWayOfAnother) {
    // From b, the first link leads to the target folder itself. Read as text, "b/top/.." is just
    // b, but followed through the link it is the parent of the target. The check therefore asks
    // where "out" really ends.
    extract(archive_of({{"b/top", "..", SymbolicLink}, {"out", "b/top/..", SymbolicLink}}));
    EXPECT_TRUE(is_inside(fs::canonical(target / "out"), fs::canonical(target)));
}

TEST_P(Archives, ReadsAndFiltersFromMemory) {
    // The nested entry comes first and ends in the same name, so a lookup by the last part of the
    // path would give "inner".
    auto archive = Archive::from_memory(archive_of({{"sub/plugin.json", "inner"}, {"plugin.json", "{}"}}));
    EXPECT_EQ(archive.entries().size(), 2);
    EXPECT_EQ(archive.read("plugin.json"), "{}");
    EXPECT_EQ(archive.read("missing"), std::nullopt);

    // The filter sees paths relative to the target: "plugin.json" has no parent path and is left
    // out. The empty token can never ask for a stop.
    archive.extract(target, {}, [](const fs::path& place) { return place.has_parent_path(); });
    EXPECT_THAT(files_below(target), ElementsAre("sub/plugin.json"));

    std::stop_source stop;
    // Stopped before the call, so extraction has to look at the token itself to notice.
    stop.request_stop();
    EXPECT_EQ(failure_of([&] { archive.extract(target, stop.get_token()); }), "Cancelled");
}

TEST_P(Archives, WhatIsNoWholeArchiveIsNamedAsSuch) {
    EXPECT_THAT(failure_of([&] { extract_archive(folder / "missing", target); }),
                StartsWith("Failed to read archive file: "));
    EXPECT_EQ(failure_of([&] { extract(archive_of({})); }), "Missing archive internal directory");
    const auto whole = archive_of({{"file", "contents"}});
    // Half a zip lacks the directory at its end, and half a tar.gz the end of its compressed
    // stream. Both have to fail on opening, with the same words as bytes that are no archive.
    for (const auto& bytes : {std::string{}, std::string{"just text"}, whole.substr(0, whole.size() / 2)})
        EXPECT_THAT(failure_of([&] { extract(bytes); }), StartsWith("Failed to open zip archive: "));
    // Stands for each failure above: none may get as far as making the target.
    EXPECT_FALSE(path_exists(target));
}

TEST(Archive, AZipEntryThatFailsItsChecksumDoesNotAppear) {
    auto bytes = test::make_zip({{"file", "contents"}});
    // The CRC-32 lies 16 bytes into a central directory header, after the signature, versions,
    // flags, method, time and date.
    constexpr std::size_t checksum_offset = 16;
    bytes[bytes.find("PK\1\2") + checksum_offset] ^= 1;
    // The data descriptor repeats the checksum right after its signature of four bytes. Flipping
    // the same bit in both keeps them in agreement, so that only the contents contradict them.
    bytes[bytes.find("PK\7\x8") + 4] ^= 1;

    const test::TemporaryFolder folder;
    EXPECT_THROW(Archive::from_memory(bytes).extract(folder.path()), Error);
    // A checksum can be judged only after the last byte is read, so this also rules out a partial
    // file left behind.
    EXPECT_THAT(files_below(folder.path()), ElementsAre());
}

// A ZIP reader's words, with the library's own line, if any, beneath.
TEST(Archive, AZipEntryThatCannotBeReadIsNamedAsAZipReaderNamesIt) {
    // Sets the same field in the local header and in the central directory, where it lies two
    // bytes further on: the method at 8 and 10, the flags at 6 and 8. The bytes are taken by
    // value, so the original stays whole for the next case.
    const auto in_both_headers = [](std::string bytes, std::size_t local, std::size_t central, char value) {
        bytes[bytes.find("PK\3\4") + local] = value;
        bytes[bytes.find("PK\1\2") + central] = value;
        return bytes;
    };
    const auto plain = test::make_zip({{"file", "contents"}});
    auto wrong_checksum = plain;
    wrong_checksum[wrong_checksum.find("PK\1\2") + 16] ^= 1;
    wrong_checksum[wrong_checksum.find("PK\7\x8") + 4] ^= 1;
    // Flags of 0x9 are bit 0, for encryption, and bit 3, for sizes and a checksum that follow the
    // data. The link's target holds bytes that can occur in no UTF-8 text.
    const std::pair<std::string, std::string> cases[]{
        {wrong_checksum, "invalid Zip archive: Invalid checksum"},
        // IBM TERSE, which no reader here knows.
        {in_both_headers(plain, 8, 10, 18), "unsupported Zip archive: Compression method not supported"},
        {in_both_headers(plain, 6, 8, 0x9), "unsupported Zip archive: Password required to decrypt file"},
        {test::make_zip({{"link", "\xFF\xFE", SymbolicLink}}),
         "invalid Zip archive: Invalid UTF-8 as symlink target"},
    };
    for (const auto& [zip, problem] : cases) {
        const test::TemporaryFolder folder;
        // A plain reference for the lambda, since some compilers do not let one capture a
        // structured binding.
        const auto& bytes = zip;
        EXPECT_THAT(failure_of([&] { Archive::from_memory(bytes).extract(folder.path()); }),
                    StartsWith(problem));
        EXPECT_THAT(files_below(folder.path()), ElementsAre()) << problem;
    }
}

// As Windows's own archiver writes them, whatever the locale; bytes that would pass for UTF-8 too.
TEST(Archive, ZipNamesWithoutTheUnicodeFlagAreCodePage437) {
    // The bytes C3 A9 would be é in UTF-8, yet without the flag they have to be read as two
    // characters.
    const std::pair<std::string, std::string> names[] = {
        {"gr\x81n", "grün"}, {"caf\xC3\xA9", "caf├⌐"}, {"\xE1\xC9\xFE.txt", "ß╔■.txt"}};
    for (const auto& [raw, name] : names) {
        // The writer flags only names that are not ASCII, so the bytes go in afterwards.
        const std::string stand_in(raw.size(), '#');
        auto bytes = test::make_zip({{stand_in, ""}});
        // The name stands in the local header and again in the central directory. A replacement of
        // equal length keeps the recorded lengths and offsets right, and the loop ends because no
        // raw name contains a '#'.
        for (auto at = bytes.find(stand_in); at != std::string::npos; at = bytes.find(stand_in))
            bytes.replace(at, raw.size(), raw);
        EXPECT_EQ(Archive::from_memory(bytes).entries().at(0).name, name);
    }
}

TEST(Archive, AHardLinkReachesOnlyFilesOfTheFolder) {
    const test::TemporaryFolder folder;
    write_file(folder / "secret", "");
    // "../secret" leads from the target to a file that exists, so the refusal must come from the
    // path and not from a missing file.
    auto archive = Archive::from_memory(test::make_archive(
        ArchiveKind::TarGz, {{"a", "same"}, {"b", "a", HardLink}, {"c", "../secret", HardLink}}));
    EXPECT_EQ(failure_of([&] { archive.extract(folder / "target"); }), "Invalid file path");
    EXPECT_EQ(read_file(folder / "target/b"), "same");
}

// The size that an entry declares is enough to refuse it, before anything is written.
TEST(Archive, AnEntryTooLargeForItsArchiveOrTheDiskIsRefusedBeforeItIsWritten) {
    const test::TemporaryFolder folder;
    write_file(folder / "options.txt", "the player's");
    const auto claiming = [](std::uint64_t size) {
        return Archive::from_memory(test::make_claiming_tar_gz("huge", size));
    };
    // 1 GiB fits on the disk, given that much free space where the test runs, and is stopped by
    // the inflation limit. 1 EiB breaks both limits, so the next message shows that the disk is
    // asked first.
    EXPECT_EQ(
        failure_of([&] { claiming(std::uint64_t{1} << 30).extract(folder.path()); }),
        "huge would inflate the archive past 8.0 MiB, over 100 times its size, which no real archive does");
    const auto refusal = failure_of([&] { claiming(std::uint64_t{1} << 60).extract(folder.path()); });
    EXPECT_THAT(refusal, StartsWith("huge needs 1.0 EiB, but only "));
    EXPECT_THAT(refusal,
                testing::EndsWith(" are free on the disk of " + to_utf8(folder.path()) +
                                  "; free some space and try again"));
    EXPECT_THAT(files_below(folder.path()), ElementsAre("options.txt"));
}

TEST(Gzip, DecompressesOnlyAWholeStream) {
    const std::string log(200'000, 'l');
    const auto bytes = test::make_gzip(log);
    EXPECT_EQ(decompress_gzip(bytes), log);
    // Three bytes less cut into the trailer of eight, which holds the checksum and the length. The
    // contents themselves are still complete, and must be refused all the same.
    EXPECT_EQ(failure_of([&] { decompress_gzip(bytes.substr(0, bytes.size() - 3)); }),
              "incomplete deflate stream");
    EXPECT_EQ(failure_of([] { decompress_gzip("plain text"); }), "invalid gzip header");
}

// A few kilobytes of a log's archive must not fill the memory.
TEST(Gzip, RefusesContentsThatInflatePastTheLimit) {
    constexpr std::uint64_t mebibyte = 1 << 20;
    // One byte more than 2 MiB, so that the lower limit below is missed by the least possible
    // amount.
    const auto bytes = test::make_gzip(std::string(2 * mebibyte + 1, 'l'));
    EXPECT_LT(bytes.size(), 16 * 1024);
    EXPECT_EQ(decompress_gzip(bytes, 3 * mebibyte).size(), 2 * mebibyte + 1);
    EXPECT_EQ(failure_of([&] { decompress_gzip(bytes, 2 * mebibyte); }),
              "The contents inflate past 2 MiB, far more than any real file, and were refused");
}

} // namespace
} // namespace zorv
