/*
 * Checks digests, hex and Base64 against known pairs of input and output. For bad input the exact
 * message is compared, with the byte in decimal and its offset counted from zero.
 */
#include "base/base64.h"
#include "base/digest.h"
#include "base/files.h"
#include "support/base/failure_of.h"
#include "support/platform/temporary_folder.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST(Digest, MatchesThePublishedVectors) {
    EXPECT_EQ(hex_digest(DigestKind::Sha256, "abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(hex_digest(DigestKind::Sha512, "abc").starts_with("ddaf35a193617abacc417349ae204131"));

    const test::TemporaryFolder folder;
    // Another published vector, hashed from a file this time.
    write_file(folder / "million", std::string(1'000'000, 'a'));
    EXPECT_EQ(hex_digest_of_file(DigestKind::Sha1, folder / "million"),
              "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST(Digest, HexReadsEitherCaseAndNothingElse) {
    // The length is given because the text starts with a zero byte, where a C string would end.
    EXPECT_EQ(from_hex("00fFa0"), std::string("\0\xff\xa0", 3));
    // Signs, spaces and the 0x prefix are what number parsers tend to let through.
    for (const auto* text : {"f", "0g", "-1", " 1", "0x"})
        EXPECT_EQ(from_hex(text), std::nullopt) << text;
}

TEST(Digest, HexSaysWhatIsWrong) {
    EXPECT_EQ(decode_hex("00fFa0"), std::string("\0\xff\xa0", 3));
    const std::pair<std::string, std::string> cases[] = {
        {"f", "Invalid length 1, which is odd"},
        {"0g", "Invalid byte 103 at offset 1"},
        {"abc-", "Invalid byte 45 at offset 3"},
        {" 1", "Invalid byte 32 at offset 0"},
        // The first fault is told, and a character that is wrong before the length is.
        {"0x1", "Invalid byte 120 at offset 1"},
    };
    for (const auto& [text, problem] : cases)
        EXPECT_EQ(test::failure_of([&text = text] { decode_hex(text); }), problem);
}

TEST(Base64, GoesBothWaysAtEveryPadding) {
    // One, two and six bytes need two, one and no padding characters.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xfe", "+//+"}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(encode_base64(bytes), text);
        EXPECT_EQ(decode_base64(text), bytes);
    }
}

TEST(Base64, SaysWhatIsWrong) {
    // In "Zh==" the h stands for 33, or 100001 in binary. Its low four bits lie beyond the single
    // byte and must be zero, as they are in g, 32.
    const std::pair<std::string, std::string> cases[] = {
        {"Zm 8", "Invalid byte 32 at offset 2"},
        {"Zg==Zg==", "Invalid byte 61 at offset 2"},
        {"Zm9vY", "Invalid length 5"},
        {"Zg", "Invalid padding"},
        {"Zm9v====", "Invalid padding"},
        {"Zh==", "Invalid last symbol at offset 1"},
    };
    for (const auto& [text, problem] : cases)
        EXPECT_EQ(test::failure_of([&text = text] { decode_base64(text); }), problem);
}

} // namespace
} // namespace zorv
