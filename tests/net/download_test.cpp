#include "net/download.h"

#include "base/files.h"
#include "base/parallel.h"
#include "base/retry.h"
#include "base/text.h"
#include "support/base/failure_of.h"
#include "support/common/recording_output.h"
#include "support/net/stand_in_web.h"
#include "support/platform/background.h"
#include "support/platform/resident_peak.h"
#include "support/platform/temporary_folder.h"

#include <gmock/gmock.h>

namespace zorv::net {
namespace {

using namespace std::chrono_literals;
using test::failure_of;
using test::Fault;
using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

struct Download : testing::Test {
    Download() {
        for (int line = 0; body.size() < 1'000'000; ++line)
            body += std::to_string(line) + '\n';
        body.resize(1'000'000);
        web.serve(url, body);
        write_file(path, "old");
    }

    void expect_nothing_changed() const {
        EXPECT_EQ(read_file(path), "old");
        EXPECT_THAT(test::files_below(folder.path()), ElementsAre("game.jar"));
    }

    test::StandInWeb web;
    HttpClient client;
    test::RecordingOutput output;
    test::TemporaryFolder folder;
    const std::string url = "https://files.example/game.jar";
    const fs::path path = folder / "game.jar";
    std::string body;
};

TEST_F(Download, ReplacesAFileWithoutTouchingWhatItWasLinkedTo) {
    fs::create_hard_link(path, folder / "the player's");
    download_file(url, path, client, {});
    EXPECT_TRUE(read_file(path) == body);
    EXPECT_EQ(read_file(folder / "the player's"), "old");
    EXPECT_EQ(web.requests().at(0).headers.at("user-agent"), "zorv_core_0.0.1-beta");
}

TEST_F(Download, AFileIsTakenOnlyWhenEveryDigestMatches) {
    const ExpectedDigest sha1{DigestKind::Sha1, ' ' + to_ascii_upper(hex_digest(DigestKind::Sha1, body))};
    EXPECT_FALSE(download_verified({url, path, {sha1, {DigestKind::Sha512, "00"}}}, client, {}));
    web.spoil(url, Fault::Corrupt);
    EXPECT_FALSE(download_file_streamed({url, path, {sha1}}, "", client, output.job()));
    expect_nothing_changed();

    EXPECT_TRUE(download_verified({url, path, {sha1, {DigestKind::Sha256, ""}}}, client, {}));
    EXPECT_TRUE(read_file(path) == body);
}

TEST_F(Download, OneThatIsCutShortFailsAndLeavesTheOldFile) {
    for (const bool announces_length : {true, false}) {
        web.serve_answer(url, {.body = body, .announces_length = announces_length, .fault = Fault::CutShort});
        EXPECT_THAT(failure_of([&] { download_file(url, path, client, {}); }),
                    StartsWith("Failed to download data: Failed to convert download to raw bytes: "));
        // The player reads whose answer broke off, and what to do.
        const auto failure = attempt([&] { download_file(url, path, client, {}); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->player_sentence(),
                  "The connection to " + Url::parse(url).value().host +
                      " broke off during its answer. Try again later, or check this computer's connection")
            << announces_length;
        EXPECT_THAT(failure_of([&] {
                        return download_file_streamed({url, path}, "", client, output.job());
                    }),
                    StartsWith("Failed to download chunk: "));
        expect_nothing_changed();
    }
}

TEST_F(Download, OneThatStallsEndsAndLeavesTheOldFile) {
    // The player hears of a silent server in good time.
    EXPECT_LE(Timeouts{}.stall, 20s);
    const HttpClient impatient{{.stall = test::short_stall}};
    for (const auto fault : {Fault::Silence, Fault::Stall}) {
        web.serve_answer(url, {.body = body, .fault = fault});
        const auto failure = attempt([&] { download_file(url, path, impatient, {}); });
        ASSERT_TRUE(failure);
        EXPECT_THAT(failure->one_line(),
                    EndsWith("The server files.example stopped answering: nothing arrived for 1.5 seconds"));
        // Work that retries gives up on it at once, so that the player hears of it in good time.
        EXPECT_TRUE(failure->is_lasting());
        expect_nothing_changed();
    }
}

// A byte now and then would restart a bound on silence for ever.
TEST_F(Download, OneThatTricklesIsAServerThatStoppedAnswering) {
    // A byte every 20 ms outlasts the stall limit.
    const std::string trickled(90, 'x');
    const HttpClient impatient{{.stall = test::short_stall, .slowest = 2000}};
    web.serve_answer(url, {.body = trickled, .fault = Fault::Trickle});
    const auto failure = attempt([&] { download_file(url, path, impatient, {}); });
    ASSERT_TRUE(failure);
    EXPECT_THAT(failure->one_line(),
                testing::AllOf(testing::HasSubstr("The server files.example stopped answering: only "),
                               testing::EndsWith(" bytes arrived in 1.5 seconds")));
    EXPECT_TRUE(failure->is_lasting());
    expect_nothing_changed();

    // One that keeps the pace is as good as a fast one, however long it takes.
    const HttpClient lenient{{.stall = test::short_stall, .slowest = 1}};
    if (const auto late = attempt([&] { download_file(url, path, lenient, {}); }))
        FAIL() << late->report();
    EXPECT_EQ(read_file(path), trickled);
}

// Each would wait for the stalled rest of the body, were it not refused first.
TEST_F(Download, ADocumentLargerThanTheClientHoldsIsRefusedAsItArrives) {
    const HttpClient small{{.stall = 1h}, 1000};
    const auto refusal =
        "The answer from " + url +
        " is larger than 1000 bytes, far more than any real one; it was refused and is not tried "
        "again";
    for (const bool announces_length : {true, false}) {
        web.serve_answer(url, {.body = body, .announces_length = announces_length, .fault = Fault::Stall});
        EXPECT_EQ(failure_of([&] { download_bytes(url, small, {}); }),
                  "Failed to convert download to raw bytes: " + refusal);
        EXPECT_EQ(failure_of([&] { download_json<int>(url, small, {}); }),
                  "Failed to parse JSON: " + refusal);
        EXPECT_EQ(failure_of([&] { download_bytes_streamed(url, "", small, output.job()); }),
                  "Failed to download chunk: " + refusal);
    }
    web.serve(url, std::string(1000, ' ') + '1');
    EXPECT_EQ(failure_of([&] { download_json<int>(url, small, {}); }), "Failed to parse JSON: " + refusal);
    web.serve(url, std::string(999, ' ') + '1');
    EXPECT_EQ(download_json<int>(url, small, {}), 1);
    EXPECT_TRUE(download_verified({url, path}, small, {}));

    // Nor is room made for a size that a source states past the bound, however the server answers.
    for (const auto stated : {std::uint64_t{1001}, std::uint64_t{1} << 62}) {
        for (const auto& answer : {test::WebAnswer{.body = "1", .announces_length = false},
                                   test::WebAnswer{.body = "1", .claimed_length = stated}}) {
            web.serve_answer(url, answer);
            EXPECT_EQ(failure_of([&] { download_bytes(url, small, {}, {}, stated); }),
                      fmt::format("Failed to convert download to raw bytes: The file at {} is {} bytes, as "
                                  "its source says, more than the 1000 bytes that the launcher takes; it "
                                  "was refused and is not tried again",
                                  url,
                                  stated));
        }
    }
}

// A text that grows by itself holds its old buffer beside one twice as large, which is half as much again. A
// body that is kept is copied once into its place at the end.
TEST_F(Download, ABodyOfUnknownLengthThatIsRefusedTakesTheMemoryOfTheBoundAndALittle) {
    constexpr std::int64_t mebibyte = 1 << 20;
    const HttpClient bounded{{}, 48 * mebibyte};
    const std::string piece(64 * 1024, 'x');
    for (const auto& [repeats, is_refused] : {std::pair{640, false}, {960, true}}) {
        web.serve_answer(url, {.body = piece, .announces_length = false, .repeats = std::uint64_t(repeats)});
        const std::function<std::size_t()> readers[] = {
            [&] { return download_bytes(url, bounded, {}).size(); },
            [&] { return download_bytes_streamed(url, "", bounded, output.job()).size(); }};
        for (const auto& read : readers) {
            const test::ResidentPeak peak;
            if (!peak.in_force())
                GTEST_SKIP() << "The memory that the code holds cannot be told here from a moment on";
            std::size_t size = 0;
            EXPECT_EQ(attempt([&] { size = read(); }).has_value(), is_refused);
            EXPECT_EQ(size, is_refused ? 0 : 40 * mebibyte);
            EXPECT_LT(peak.most(), is_refused ? 56 * mebibyte : 88 * mebibyte) << repeats;
        }
    }
}

// Neither a server's own word on a file's length nor a body that never ends counts against the size that the
// file's source states, and no more than that size reaches the disk. Asked again, such a server would answer
// the same, so the refusal is lasting; a body that ended short may have been cut off on its way.
TEST_F(Download, AFileIsHeldToTheSizeThatItsSourceStates) {
    const std::string file(1000, 'x');
    const struct {
        test::WebAnswer answer;
        std::string what_came;
        bool is_lasting;
    } cases[] = {
        {{.body = file, .claimed_length = std::uint64_t{10} << 30},
         "the server announced 10737418240 bytes, and nothing was downloaded; it is not tried again",
         true},
        {{.body = file, .announces_length = false, .repeats = std::uint64_t{1} << 40},
         "the server sent more, and the download was cut off there; it is not tried again",
         true},
        {{.body = file.substr(1), .announces_length = false}, "only 999 bytes came", false},
    };
    for (const auto& [answer, what_came, is_lasting] : cases) {
        web.serve_answer(url, answer);
        const auto refusal = "The file at " + url + " should be 1000 bytes, as its source says, but " +
                             what_came + ": Bytes downloaded did not equal the amount expected";
        std::uint64_t written = 0;
        const auto count = [&](std::uint64_t bytes) { written += bytes; };
        const auto failure = attempt([&] {
            std::ignore = download_verified({url, path, {}, 1000}, client, {}, {}, count);
        });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->one_line(), refusal);
        EXPECT_EQ(failure->is_lasting(), is_lasting) << what_came;
        EXPECT_EQ(failure->player_sentence(), refusal.substr(0, refusal.find(": Bytes downloaded")));
        EXPECT_LE(written, 1000U);
        EXPECT_THAT(failure_of([&] {
                        return download_file_streamed({url, path, {}, 1000}, "", client, output.job());
                    }),
                    testing::HasSubstr(refusal));
        EXPECT_THAT(failure_of([&] { download_bytes(url, client, {}, {}, 1000); }),
                    testing::HasSubstr(refusal));
        expect_nothing_changed();
    }
    web.serve(url, file);
    EXPECT_TRUE(download_verified({url, path, {}, 1000}, client, {}));
    EXPECT_EQ(download_bytes(url, client, {}, {}, 1000), file);

    // Without a size, a file may be far larger than a document, but not without end.
    web.serve_answer(url, {.body = file, .claimed_length = std::uint64_t{5} << 30});
    EXPECT_EQ(failure_of([&] {
                  return download_verified({url, path}, client, {});
              }),
              "The answer from " + url +
                  " is larger than 4096 MiB, far more than any real one; it was refused and is not tried "
                  "again");

    // Nor is a file whose source states a size past that asked for at all.
    web.forget_requests();
    const auto past_cap = attempt([&] {
        std::ignore = download_verified({url, path, {}, std::uint64_t{100} << 30}, client, {});
    });
    ASSERT_TRUE(past_cap);
    EXPECT_EQ(past_cap->player_sentence(),
              "The file at " + url +
                  " is 107374182400 bytes, as its source says, more than the 4096 MiB that the launcher "
                  "takes; it was refused and is not tried again");
    EXPECT_TRUE(past_cap->is_lasting());
    EXPECT_THAT(web.requests(), testing::IsEmpty());
    EXPECT_EQ(read_file(path), file);
}

// Each try with a bound of its own would let a server that cuts every try short hold a file for all of them.
TEST_F(Download, TheTriesAtAFileShareItsBound) {
    // Half of the body comes in some 0.4 s before each cut, so the bound holds two tries, not three.
    const HttpClient paced{{.stall = test::short_stall, .slowest = 10, .unsized_file = 700ms}};
    web.serve_answer(url, {.body = std::string(40, 'x'), .fault = Fault::TrickleCutShort});
    const FileDownload creeping{url, path};
    FileTries slow{creeping, paced};
    const auto late = attempt([&] { with_retries(3, [&] { return slow.download({}); }); });
    ASSERT_TRUE(late);
    EXPECT_TRUE(late->is_lasting()) << late->one_line();
    EXPECT_THAT(late->one_line(), testing::HasSubstr("timed out"));
    EXPECT_LE(web.requests_to(url).size(), 2U);
    expect_nothing_changed();

    // In bytes, the tries bring the file whole once, and once more in all the pieces cut short before it.
    web.forget_requests();
    web.serve_answer(url, {.body = body, .fault = Fault::CutShort});
    const FileDownload sized{url, path, {}, body.size()};
    FileTries cut{sized, client};
    std::uint64_t brought = 0;
    const auto count = [&](std::uint64_t bytes) { brought += bytes; };
    const auto spent = attempt([&] { with_retries(10, [&] { return cut.download({}, {}, count); }); });
    ASSERT_TRUE(spent);
    EXPECT_TRUE(spent->is_lasting());
    EXPECT_THAT(spent->player_sentence(),
                testing::HasSubstr("brought twice its size without bringing it whole"));
    EXPECT_THAT(spent->one_line(), testing::HasSubstr("Failed to convert download to raw bytes: "));
    EXPECT_LE(brought, 2 * body.size());
    EXPECT_LE(web.requests_to(url).size(), 3U);
    expect_nothing_changed();

    // A try that is cut short once is still tried again.
    web.serve(url, body);
    web.spoil(url, Fault::CutShort);
    FileTries again{sized, client};
    EXPECT_TRUE(with_retries(2, [&] { return again.download({}); }));
    EXPECT_TRUE(read_file(path) == body);
}

// A manifest, an index or a package's text asked two or three times would otherwise have its bound each time.
TEST_F(Download, TheTriesAtADocumentShareItsBound) {
    // Half of the body comes in some 0.4 s before each cut, so the bound holds two tries, not three.
    const HttpClient paced{{.stall = test::short_stall, .slowest = 10, .document = 700ms}};
    web.serve_answer(url, {.body = std::string(40, 'x'), .fault = Fault::TrickleCutShort});
    const std::function<void(DocumentTries&)> readers[] = {
        [&](DocumentTries& tries) { tries.bytes(paced, {}); },
        [&](DocumentTries& tries) { tries.text(paced, {}); },
        [&](DocumentTries& tries) { tries.streamed("", paced, output.job()); },
    };
    for (const auto& read : readers) {
        web.forget_requests();
        DocumentTries tries{url};
        const auto late = attempt([&] { with_retries(3, [&] { read(tries); }); });
        ASSERT_TRUE(late);
        EXPECT_TRUE(late->is_lasting()) << late->one_line();
        EXPECT_THAT(late->one_line(), testing::HasSubstr("timed out"));
        EXPECT_LE(web.requests_to(url).size(), 2U);
        // Once it is spent, the next try fails at once, saying so; a moment before, it has what was left.
        const auto again = attempt([&] { read(tries); });
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->is_lasting());
        EXPECT_THAT(
            again->one_line(),
            testing::AnyOf(testing::HasSubstr("The tries at the document at " + url +
                                              " took all of the 0.7 seconds that the launcher gives it, "
                                              "and it is not tried again"),
                           testing::HasSubstr("timed out")));
    }
}

// Each try written from its start would write a file cut short twice, and fill twice its room on the disk.
TEST_F(Download, ATryAfterACutGoesOnFromWhatIsKept) {
    const auto half = std::to_string(body.size() / 2);
    const auto rest = [&](std::string_view range) {
        return test::WebAnswer{.status = 206,
                               .body = body.substr(body.size() / 2),
                               .headers = {{"Content-Range", std::string{range}}}};
    };
    const struct {
        std::string server;
        bool sized;
        test::WebAnswer to_range;
        /// What reaches the disk in all.
        std::uint64_t written;
    } cases[] = {
        {"honours the range", true, rest("bytes " + half + "-999999/1000000"), body.size()},
        {"honours the range of no stated size", false, rest("bytes " + half + "-999999/*"), body.size()},
        {"ignores the range", true, {.body = body}, body.size()},
        // What cannot be gone on with starts over, within the bound of one file and one more.
        {"answers at another offset", true, rest("bytes 400000-999999/1000000"), body.size() * 3 / 2},
        {"states another total", true, rest("bytes " + half + "-999999/2000000"), body.size() * 3 / 2},
        {"announces another length",
         true,
         {.status = 206,
          .body = body.substr(body.size() / 2 + 1),
          .headers = {{"Content-Range", "bytes " + half + "-999999/1000000"}}},
         body.size() * 3 / 2},
        {"cannot satisfy the range", true, {.status = 416}, body.size() * 3 / 2},
    };
    for (const auto& row : cases) {
        const auto& [server, sized, to_range, written] = row;
        SCOPED_TRACE(server);
        web.forget_requests();
        web.handle(url, [&, cut = std::make_shared<bool>(false)](const test::WebRequest& request) {
            if (!std::exchange(*cut, true))
                return test::WebAnswer{.body = body, .fault = Fault::CutShort};
            return request.headers.contains("range") ? row.to_range : test::WebAnswer{.body = body};
        });
        // A budget of what should be written, which a try that wrote anything twice would spend.
        const auto operation = client.bounding_unchecked_bytes(written);
        const FileDownload file{.url = url,
                                .path = path,
                                .digests = {{DigestKind::Sha1, hex_digest(DigestKind::Sha1, body)}},
                                .size = sized ? std::optional{body.size()} : std::nullopt};
        std::uint64_t brought = 0;
        {
            FileTries tries{file, operation};
            const auto count = [&](std::uint64_t bytes) { brought += bytes; };
            EXPECT_TRUE(failure_of([&] { std::ignore = tries.download({}, {}, count); }) != "no failure");
            // Kept beside its place, where the file is written, and not in its place.
            EXPECT_EQ(test::files_below(folder.path()).size(), 2U);
            EXPECT_EQ(read_file(path), "old");
            if (const auto failure = attempt(
                    [&] { EXPECT_TRUE(with_retries(2, [&] { return tries.download({}, {}, count); })); }))
                ADD_FAILURE() << failure->report();
        }
        EXPECT_EQ(brought, written);
        EXPECT_TRUE(read_file(path) == body);
        EXPECT_THAT(test::files_below(folder.path()), ElementsAre("game.jar"));
        const auto requests = web.requests_to(url);
        ASSERT_GE(requests.size(), 2U);
        EXPECT_FALSE(requests[0].headers.contains("range"));
        EXPECT_EQ(requests[1].headers.at("range"), "bytes=" + half + "-");
        // One that started over asked for the whole file.
        EXPECT_EQ(requests.size(), written == body.size() ? 2U : 3U);
        EXPECT_FALSE(requests.back().headers.contains("range") && written != body.size());
        // What passed is given back whole, so the next file has the whole budget.
        web.serve(url, body);
        EXPECT_EQ(failure_of([&] { EXPECT_TRUE(download_verified(file, operation, {})); }), "no failure");
        write_file(path, "old");
    }

    // What is kept goes with a stop, and with the tries however they end.
    web.serve_answer(url, {.body = body, .fault = Fault::CutShort});
    const FileDownload file{url, path, {{DigestKind::Sha1, hex_digest(DigestKind::Sha1, body)}}, body.size()};
    for (const bool stops : {true, false}) {
        FileTries tries{file, client};
        EXPECT_NE(failure_of([&] { std::ignore = tries.download({}); }), "no failure");
        EXPECT_EQ(test::files_below(folder.path()).size(), 2U);
        if (stops) {
            std::stop_source stop;
            stop.request_stop();
            EXPECT_THAT(failure_of([&] { std::ignore = tries.download(stop.get_token()); }),
                        EndsWith(Error::cancellation().message()));
            expect_nothing_changed();
        }
    }
    expect_nothing_changed();

    // Without a digest nothing shows that the rest comes of the same file, so a cut one starts over.
    const std::string other(body.size(), 'y');
    web.forget_requests();
    web.handle(url, [&, cut = std::make_shared<bool>(false)](const test::WebRequest&) {
        if (!std::exchange(*cut, true))
            return test::WebAnswer{.body = body, .fault = Fault::CutShort};
        return test::WebAnswer{.body = other};
    });
    const FileDownload undigested{url, path, {}, body.size()};
    FileTries unchecked{undigested, client};
    EXPECT_EQ(failure_of([&] { EXPECT_TRUE(with_retries(2, [&] { return unchecked.download({}); })); }),
              "no failure");
    EXPECT_TRUE(read_file(path) == other);
    for (const auto& request : web.requests_to(url))
        EXPECT_FALSE(request.headers.contains("range"));
}

// Transfers that each run to their bound at once, or file after file that fails its check, could otherwise
// fill a disk between them.
TEST_F(Download, TheFilesOfOneOperationWriteWithinItsBudget) {
    auto operation = client.bounding_unchecked_bytes(2'500'000);
    const auto file = [&](std::string_view name) {
        return FileDownload{.url = url,
                            .path = folder / name,
                            .digests = {{DigestKind::Sha1, hex_digest(DigestKind::Sha1, body)}},
                            .size = body.size()};
    };
    // What passes its check is given back, so any number of good files come, streamed or tried.
    for (const char* name : {"1", "2", "3", "4", "5"}) {
        EXPECT_TRUE(download_verified(file(name), operation, {}));
        EXPECT_TRUE(
            download_file_streamed(file(std::string{name} + " streamed"), "", operation, output.job()));
    }
    // A copy, as each step of an operation makes, counts in the same budget; what it does not bound has none.
    EXPECT_EQ(operation.reporting_waits({}).unchecked_bytes(), operation.unchecked_bytes());
    EXPECT_EQ(bounding_unchecked_bytes(operation).unchecked_bytes(), operation.unchecked_bytes());
    EXPECT_NE(bounding_unchecked_bytes(client).unchecked_bytes(), nullptr);

    for (const auto& answer : {test::WebAnswer{.body = body, .fault = Fault::Corrupt},
                               test::WebAnswer{.body = body, .announces_length = false, .repeats = 1'000}}) {
        operation = client.bounding_unchecked_bytes(2'500'000);
        web.serve_answer(url, answer);
        std::atomic<std::uint64_t> brought = 0;
        std::vector<std::optional<Error>> failures(8);
        const auto fetch = [&](std::size_t index, const std::stop_token& stop) {
            failures[index] = attempt([&] {
                std::ignore = download_verified(
                    file("bad " + std::to_string(index)), operation, stop, {}, [&](std::uint64_t bytes) {
                        brought += bytes;
                    });
            });
        };
        parallel_for({.count = failures.size(), .limit = failures.size(), .work = fetch}, {});
        EXPECT_LE(brought, 2'500'000U);
        const auto refused = std::ranges::count_if(failures, [](const auto& failure) {
            return failure && failure->is_lasting() &&
                   failure->player_sentence() ==
                       "The files of this download came to more than 2500000 bytes before they could be "
                       "checked, far more than any real ones; the rest were refused and are not tried again";
        });
        EXPECT_GE(refused, 3);
        // It stays spent, for the operation's last file as for the first.
        web.serve(url, body);
        EXPECT_THAT(failure_of([&] { return download_verified(file("good"), operation, {}); }),
                    testing::HasSubstr("the rest were refused"));
        EXPECT_THAT(
            failure_of([&] { return download_file_streamed(file("good"), "", operation, output.job()); }),
            testing::HasSubstr("the rest were refused"));
        EXPECT_THAT(test::files_below(folder.path()), testing::Contains("1"));
        EXPECT_THAT(test::files_below(folder.path()), testing::Not(testing::Contains("good")));
    }
}

// A file that no digest checks passes nothing, however it came and whoever fetched it: ten large ones behind
// sound metadata would otherwise write ten times the bound, each given back as it ended.
TEST_F(Download, TheFilesOfOneOperationThatNoDigestChecksStayInItsBudget) {
    using Fetch = std::function<bool(const FileDownload&, const HttpClient&)>;
    const Fetch verified = [&](const FileDownload& file, const HttpClient& operation) {
        return download_verified(file, operation, {});
    };
    const Fetch streamed = [&](const FileDownload& file, const HttpClient& operation) {
        return download_file_streamed(file, "", operation, output.job());
    };
    const Fetch plain = [&](const FileDownload& file, const HttpClient& operation) {
        download_file(file.url, file.path, operation, {});
        return true;
    };
    const struct {
        const char* file;
        std::vector<ExpectedDigest> digests;
        bool sized;
        Fetch fetch;
    } cases[] = {
        {"with no digest", {}, true, verified},
        {"with no digest, nor a size", {}, false, verified},
        {"with a blank SHA-1", {{DigestKind::Sha1, ""}}, true, verified},
        {"with a blank SHA-1, and no size", {{DigestKind::Sha1, ""}}, false, verified},
        {"with white space for each digest",
         {{DigestKind::Sha1, " "}, {DigestKind::Sha512, "\t\n"}},
         true,
         verified},
        {"streamed with no digest", {}, true, streamed},
        {"streamed with a blank SHA-1, and no size", {{DigestKind::Sha1, ""}}, false, streamed},
        {"as a plain file", {}, false, plain},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        const auto operation = client.bounding_unchecked_bytes(2'500'000);
        const auto file = [&](int number) {
            return FileDownload{.url = url,
                                .path = folder / fmt::format("{} {}", row.file, number),
                                .digests = row.digests,
                                .size = row.sized ? std::optional{body.size()} : std::nullopt};
        };
        // Two fit, and come whole; the third is refused at the bound, in its words, as is each after it.
        for (const int number : {1, 2})
            EXPECT_EQ(failure_of([&] { EXPECT_TRUE(row.fetch(file(number), operation)); }), "no failure");
        for (const int number : {3, 4}) {
            const auto failure = attempt([&] { std::ignore = row.fetch(file(number), operation); });
            ASSERT_TRUE(failure);
            EXPECT_TRUE(failure->is_lasting());
            EXPECT_EQ(failure->player_sentence(),
                      "The files of this download came to more than 2500000 bytes before they could be "
                      "checked, far more than any real ones; the rest were refused and are not tried again");
            EXPECT_FALSE(path_exists(file(number).path));
        }
    }
}

// A bound on stalls alone holds a document for as long as a server keeps just above its floor.
TEST_F(Download, ATransferEndsWithinItsBoundHoweverSteadyItsPace) {
    // A document has a few minutes at most, and a file the time that a slow but steady line of a kilobyte a
    // second takes for it.
    EXPECT_LE(Timeouts{}.document, 5min);
    EXPECT_GE(Timeouts{}.document, 1min);
    EXPECT_GE(Timeouts{}.slowest, 256U);
    EXPECT_LE(Timeouts{}.slowest, 1024U);
    EXPECT_LE(Timeouts{}.unsized_file, 1h);
    const HttpClient paced{
        {.stall = test::short_stall, .slowest = 10, .document = 300ms, .unsized_file = 600ms}};
    // A byte every 20 ms, five times the floor, for ever.
    const test::WebAnswer endless{
        .body = "7", .announces_length = false, .fault = Fault::Trickle, .repeats = 1'000'000};
    web.serve_answer(url, endless);
    // Whatever asks, and whatever it asks for: a request that names no bound, and a file of no stated size,
    // are held to what their kind may take.
    const struct {
        std::function<void()> read;
        double bound;
    } transfers[] = {
        {[&] { download_bytes_streamed(url, "", paced, output.job()); }, 0.3},
        {[&] { download_text(url, paced, {}); }, 0.3},
        {[&] { download_json<int>(url, paced, {}); }, 0.3},
        {[&] { download_bytes(url, paced, {}); }, 0.3},
        {[&] { paced.send({url}, {}).read_body(); }, 0.3},
        {[&] { download_file(url, path, paced, {}, FileKind::Small); }, 0.3},
        {[&] { download_file(url, path, paced, {}); }, 0.6},
        {[&] {
             std::ignore = download_file_streamed({url, path}, "", paced, output.job());
         },
         0.6},
    };
    for (const auto& [read, bound] : transfers) {
        const auto failure = attempt(read);
        ASSERT_TRUE(failure);
        const auto text = failure->one_line();
        constexpr std::string_view lead = "The transfer from files.example took more than the ";
        const auto at = text.find(lead);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_THAT(text.substr(at),
                    testing::AllOf(testing::HasSubstr(" seconds that the launcher gives it, and timed out: "),
                                   EndsWith(" bytes a second")));
        // What was left of the bound when the transfer began: a slow machine spends a little of it before.
        const auto given = std::stod(text.substr(at + lead.size()));
        EXPECT_LE(given, bound) << text;
        EXPECT_GT(given, bound - 0.1) << text;
        EXPECT_TRUE(failure->is_lasting());
    }

    // A file of known size has the time that the floor takes for it besides, so a steady server finishes it,
    // and one that never ends is cut off at its size.
    web.serve_answer(url, {.body = std::string(20, 'x'), .fault = Fault::Trickle});
    EXPECT_TRUE(download_verified({url, path, {}, 20}, paced, {}));
    web.serve_answer(url, endless);
    EXPECT_THAT(failure_of([&] {
                    return download_verified({url, path, {}, 20}, paced, {});
                }),
                testing::HasSubstr("but the server sent more"));
    EXPECT_EQ(read_file(path), std::string(20, 'x'));
}

TEST_F(Download, OneThatIsSentFromHttpsToPlainHttpIsRefusedAndLeavesTheOldFile) {
    web.serve_answer(url, test::WebAnswer::redirect("http://files.example/game.jar"));
    web.serve("http://files.example/game.jar", "swapped");
    EXPECT_EQ(failure_of([&] { download_file(url, path, client, {}); }),
              "Failed to download data: Failed to download: Failed to send request: files.example sent the "
              "launcher "
              "on to an address that it does not follow. Try again later: Refused the redirect from " +
                  url +
                  " to http://files.example/game.jar, which would leave HTTPS for an unencrypted address");
    EXPECT_TRUE(web.requests_to("http://files.example/game.jar").empty());
    expect_nothing_changed();
}

TEST_F(Download, OneThatIsCancelledLeavesTheOldFileAndTheClientUsable) {
    const HttpClient patient{{.stall = 1h}};
    web.spoil(url, Fault::Stall);
    test::Background failure{
        "the cancelled download", [&](const std::stop_token& stop) {
            return failure_of([&] {
                return download_file_streamed({url, path}, "jar", patient, output.job(stop));
            });
        }};
    output.wait_until_shown("jar");
    failure.request_stop();
    EXPECT_EQ(failure.get(), "Failed to download chunk: " + Error::cancellation().message());
    expect_nothing_changed();
    EXPECT_TRUE(download_bytes(url, patient, {}) == body);
}

TEST_F(Download, ProgressEndsAtHalfTheLengthWhetherOrNotItIsAnnounced) {
    EXPECT_TRUE(download_bytes_streamed(url, "jar", client, output.job()) == body);
    EXPECT_EQ(output.lines().back(), "[500000/500000] jar");

    web.serve_answer(url, {.body = body, .announces_length = false});
    EXPECT_TRUE(download_bytes_streamed(url, "jar", client, output.job()) == body);
    EXPECT_EQ(output.lines().back(), "[500000/0] jar");
}

TEST_F(Download, AFailureSaysWhichStepFailed) {
    const std::string missing = "https://files.example/missing";
    EXPECT_EQ(
        failure_of([&] { download_bytes(missing, client, {}); }),
        "Failed to download: Server reported an error: files.example has nothing at the address that the "
        "launcher asked for (HTTP status 404). Try again later, and if it lasts, look for an update of the "
        "launcher: HTTP status 404 for " +
            missing);
    EXPECT_THAT(failure_of([&] { download_text("file:///etc/passwd", client, {}); }),
                StartsWith("Failed to download: Failed to send request: "));
    EXPECT_THAT(
        failure_of([&] { download_json<bool>(url, client, {}); }),
        StartsWith("Failed to parse JSON: files.example sent an answer that the launcher cannot read. "
                   "Try again later: "));
    web.serve_answer(url, {.body = "<html>Sign in</html>", .content_type = "text/html"});
    EXPECT_THAT(test::player_sentence_of([&] { download_json<bool>(url, client, {}); }),
                StartsWith("files.example answered with a web page"));
    web.serve(url, body);
    EXPECT_THAT(failure_of([&] { download_file(url, path / "below", client, {}); }),
                StartsWith("Failed to write downloaded contents to path "));

    web.set_offline(true);
    EXPECT_THAT(
        failure_of([&] { download_json<bool>(url, client, {}); }),
        StartsWith("Failed to download JSON data: Failed to send request: The launcher could not reach "
                   "files.example; check the connection: "));
}

TEST_F(Download, OddAnswersAreStillAnswers) {
    web.serve_in_turn(url, {{.body = "a\xff"}, {.status = 302, .body = "nowhere"}, {}});
    for (const char* text : {"a\uFFFD", "nowhere", ""})
        EXPECT_EQ(download_text(url, client, {}), text);
}

} // namespace
} // namespace zorv::net
