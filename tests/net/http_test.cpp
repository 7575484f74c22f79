#include "net/http.h"
#include "net/transfer_pool.h"

#include "base/files.h"
#include "base/json/form.h"
#include "base/json/value.h"
#include "base/parallel.h"
#include "platform/launcher_variables.h"
#include "platform/utf8.h"
#include "support/base/failure_of.h"
#include "support/net/certificate_authority.h"
#include "support/net/stand_in_web.h"
#include "support/net/system_trust.h"
#include "support/platform/scoped_variable.h"
#include "support/platform/temporary_folder.h"

#include <openssl/pem.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <future>
#include <limits>

namespace zorv::net {
namespace {

using namespace std::chrono_literals;
using test::failure_of;
using test::WebAnswer;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;
using testing::StartsWith;

/// A certificate that no authority of this computer's vouches for.
std::string unknown_authority_words(std::string_view host) {
    return fmt::format(
        "The certificate that {0} showed is vouched for by no authority that this computer trusts, so the "
        "launcher sent nothing there. Most often a network or a program between this computer and {0}, such "
        "as a proxy, a filter or security software, shows one of its own: try another network, or have this "
        "computer trust that program's authority, then try again",
        host);
}

struct Http : testing::Test {
    std::string failure_of_sending(const Request& request) const {
        return failure_of([&] { client.send(request, {}).read_body(); });
    }

    test::StandInWeb web;
    HttpClient client;
};

TEST(Url, NamesTheHostThatWouldBeContacted) {
    EXPECT_EQ(Url::parse("http://localhost:80@evil.example/").value().host, "evil.example");
    EXPECT_TRUE(Url::parse("HTTP://LocalHost:8/a").value().is_loopback());
    EXPECT_EQ(Url::parse("https://a.example/1.14 Pre%20é+").value().text,
              "https://a.example/1.14%20Pre%20%C3%A9+");
    for (const char* bad : {"", "a.example/x", "file:///etc/passwd", "ftp://a.example/", "https://"})
        EXPECT_FALSE(Url::parse(bad)) << bad;
}

TEST_F(Http, PostsAFormAndHandsOverTheBodyOfAnErrorStatus) {
    web.serve_answer("https://login.example/token", {.status = 400, .body = "pending"});
    auto response =
        client.send(Request::post_form("https://login.example/token", {{"scope", "a b+c&d=é"}}), {});
    EXPECT_TRUE(response.is_error());
    EXPECT_EQ(response.header("content-type"), "application/json");
    EXPECT_EQ(response.read_body(), "pending");
    EXPECT_THAT(web.requests().at(0).fields, ElementsAre(Pair("scope", "a b+c&d=é")));
}

// A channel keeps the options of its request before, so what a POST set must not reach the GET after it.
TEST_F(Http, ARequestTakesNothingFromTheOneBeforeOnItsChannel) {
    web.handle_under("https://a.example/", [](const test::WebRequest&) { return WebAnswer{.body = "ok"}; });
    auto post = Request::post_json("https://a.example/first", R"({"a": 1})");
    post.headers.push_back({"X-Only-First", "yes"});
    EXPECT_EQ(client.send(post, {}).read_body(), "ok");
    EXPECT_EQ(client.send({"https://a.example/second"}, {}).read_body(), "ok");
    const auto requests = web.requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].headers.count("x-only-first"), 1U);
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].body, "");
    EXPECT_EQ(requests[1].headers.count("x-only-first"), 0U);
    EXPECT_EQ(requests[1].headers.count("content-length"), 0U);
    EXPECT_EQ(web.connection_count(), 1U);
}

TEST_F(Http, CredentialsFollowARedirectOnlyWithinTheirOrigin) {
    web.serve_answer("https://a.example/1", {.status = 307, .headers = {{"Location", "2"}}});
    web.serve_answer("https://a.example/2", WebAnswer::redirect("https://b.example/3"));
    web.serve("https://b.example/3", "arrived");
    EXPECT_EQ(
        client.send({.url = "https://a.example/1", .body = "", .headers = {bearer_authorization("t")}}, {})
            .read_body(),
        "arrived");

    std::vector<std::string> hops;
    for (auto request : web.requests())
        hops.push_back(request.method + ' ' + request.headers["authorization"] +
                       request.headers["content-type"]);
    EXPECT_THAT(hops, ElementsAre("POST Bearer t", "POST Bearer t", "GET "));
}

TEST_F(Http, ARedirectCannotLeaveTheWebLoopOrPassTheAddressCheck) {
    web.serve_answer("https://a.example/file", WebAnswer::redirect("file:///etc/passwd"));
    web.serve_answer("https://a.example/loop", WebAnswer::redirect("/loop"));
    web.serve_answer("https://a.example/elsewhere", WebAnswer::redirect("https://b.example/"));
    // Where a server sends the launcher is its doing, and the player hears whose; asked again, either would
    // be met again.
    web.serve_answer("https://a.example/ftp", WebAnswer::redirect("ftp://a.example/x"));
    const struct {
        const char* url;
        const char* raw;
        const char* sentence;
    } cases[] = {
        {"https://a.example/file",
         "Not a valid http or https address",
         "a.example sent the launcher on to an address that it does not follow. Try again later"},
        {"https://a.example/ftp",
         "Not a valid http or https address",
         "a.example sent the launcher on to an address that it does not follow. Try again later"},
        {"https://a.example/loop",
         "Too many redirects",
         "a.example sent the launcher from one address on to the next more than 10 times. Try again later"},
    };
    for (const auto& sent : cases) {
        const auto refused = attempt([&] { client.send({sent.url}, {}); });
        ASSERT_TRUE(refused);
        EXPECT_THAT(refused->chain().back(), StartsWith(sent.raw)) << sent.url;
        EXPECT_EQ(refused->player_sentence(), sent.sentence) << sent.url;
        EXPECT_TRUE(refused->is_lasting()) << sent.url;
    }

    const auto only_a = [](const Url& url) {
        if (url.host != "a.example")
            throw Error{"refused"};
    };
    EXPECT_EQ(failure_of_sending({.url = "https://a.example/elsewhere", .check_address = only_a}), "refused");
    EXPECT_TRUE(web.requests_to("https://b.example/").empty());
}

// Whatever the request, since the version manifest alone names the digests of all the rest.
TEST_F(Http, ARedirectNeverLeavesHttpsForPlainHttp) {
    for (const auto* to :
         {"http://b.example/x", "http://a.example/x", "HTTP://a.example:443/x", "http://127.0.0.1/"}) {
        web.serve_answer("https://a.example/", WebAnswer::redirect(to));
        const auto plain = Url::parse("https://a.example/").value().resolve(to).value().text;
        EXPECT_EQ(failure_of_sending({"https://a.example/"}),
                  "a.example sent the launcher on to an address that it does not follow. Try again later: "
                  "Refused the redirect from https://a.example/ to " +
                      plain + ", which would leave HTTPS for an unencrypted address");
    }
    EXPECT_THAT(web.requested_urls(), testing::Each("https://a.example/"));
    // Asking again would be refused again.
    web.serve_answer("https://a.example/", WebAnswer::redirect("http://a.example/x"));
    const auto refused = attempt([&] { client.send({"https://a.example/"}, {}); });
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->is_lasting());

    // A plain address that the configuration names is its author's choice, and may lead on.
    web.serve_answer("http://mirror.example/a", WebAnswer::redirect("http://mirror.example/b"));
    web.serve_answer("http://mirror.example/b", WebAnswer::redirect("https://a.example/c"));
    web.serve("https://a.example/c", "arrived");
    EXPECT_EQ(client.send({"http://mirror.example/a"}, {}).read_body(), "arrived");
}

TEST_F(Http, AServerThatNoTrustedAuthorityVouchesForIsSentNothing) {
    const test::StandInWeb impostor;
    const test::ScopedVariable trust{"SSL_CERT_FILE", web.environment().at("SSL_CERT_FILE")};
    EXPECT_THAT(failure_of_sending({"https://a.example/"}), HasSubstr("SSL"));
    EXPECT_TRUE(impostor.requests().empty());
    // Most often a program or network between, which shows a certificate of its own; the clock is not it.
    const auto refused = attempt([&] { client.send({"https://a.example/"}, {}); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->player_sentence(), unknown_authority_words("a.example"));
}

// Each fault of a certificate says what is true of it, above curl's words; a wrong clock makes every one look
// expired or not yet valid, which the player can mend.
TEST_F(Http, ACertificateThatFailsSaysWhatIsTrueOfItsFault) {
    const std::string clock =
        "The launcher could not verify the certificate of a.example, so it sent nothing there. Check that "
        "this computer's date and time are right, then try again";
    const struct {
        test::CertificateFault fault;
        std::string sentence;
        const char* raw;
    } cases[] = {
        {test::CertificateFault::Expired, clock, "expired"},
        {test::CertificateFault::NotYetValid, clock, "not yet valid"},
        {test::CertificateFault::OtherHost,
         "The certificate that a.example showed is for another host, so the launcher sent nothing there. "
         "Most often a network or a program between this computer and a.example, such as a proxy, a filter "
         "or security software, answers in its place: try another network, or ask whoever runs this one, "
         "then try again",
         "a.example"},
        {test::CertificateFault::SelfSigned, unknown_authority_words("a.example"), "self-signed"},
    };
    web.serve("https://a.example/", "trusted");
    for (const auto& [fault, sentence, raw] : cases) {
        web.spoil_certificate("a.example", fault);
        // Its own, since a connection that was verified before is kept.
        const auto refused = attempt([&] { HttpClient{}.send({"https://a.example/"}, {}); });
        ASSERT_TRUE(refused) << raw;
        EXPECT_EQ(refused->player_sentence(), sentence) << raw;
        EXPECT_THAT(refused->chain().back(), HasSubstr(raw));
    }
    EXPECT_TRUE(web.requests().empty());
}

// Read ahead, beside the program's start, the authorities are the same that the first handshake would read.
TEST_F(Http, AuthoritiesReadAheadVerifyTheFirstRequest) {
    web.serve("https://a.example/", "trusted");
    {
        const test::ScopedVariable trust{"SSL_CERT_FILE", web.environment().at("SSL_CERT_FILE")};
        const HttpClient ahead;
        ahead.read_authorities_ahead();
        EXPECT_EQ(ahead.send({"https://a.example/"}, {}).read_body(), "trusted");
    }
    const test::StandInWeb impostor;
    const test::ScopedVariable trust{"SSL_CERT_FILE", web.environment().at("SSL_CERT_FILE")};
    const HttpClient wary;
    wary.read_authorities_ahead();
    EXPECT_THAT(failure_of([&] { wary.send({"https://a.example/"}, {}); }), HasSubstr("SSL"));
    EXPECT_TRUE(impostor.requests().empty());
}

TEST_F(Http, ARefusalKeepsTheWordsOfItsShortBody) {
    const std::string url = "https://a.example/refused";
    const struct {
        int status;
        std::string body;
        std::string words;
    } cases[] = {
        {403,
         R"({"path": "/authentication/login_with_xbox", "errorMessage": "Invalid app registration, see )"
         R"(https://aka.ms/AppRegInfo for more information"})",
         ": Invalid app registration, see https://aka.ms/AppRegInfo for more information"},
        {404,
         R"({"error": "not_found", "description": "the requested route does not exist"})",
         ": the requested route does not exist"},
        {400, " No such version\r\n", ": No such version"},
        {404, "", ""},
        // A page, a document or bytes are no message.
        {403, "<html><body><h1>Forbidden</h1></body></html>", ""},
        {400, std::string(2000, 'x'), ""},
        {400, "bad\x01 bytes", ""},
        {400, R"({"count": 3})", ""},
    };
    for (const auto& [status, body, words] : cases) {
        web.serve_answer(url, {.status = status, .body = body});
        auto response = client.send({url}, {});
        const auto failure = attempt([&] { response.require_success(); }).value_or(Error{"no failure"});
        EXPECT_EQ(failure.chain().back(), fmt::format("HTTP status {} for {}{}", status, url, words));
        // An address of no service's is refused in its host's name, above the raw line.
        EXPECT_EQ(failure.player_sentence(),
                  fmt::format("a.example {} (HTTP status {}). Try again later, and if it lasts, look for an "
                              "update of the launcher",
                              status == 404 ? "has nothing at the address that the launcher asked for"
                                            : "refused the request",
                              status));
        // The body is still the caller's.
        EXPECT_EQ(response.read_body(), body);
    }

    // A service whose client has no words of its own for a refusal is named with what to do, above its
    // words and the raw line; one whose client words its refusals is left to it.
    const auto answer = WebAnswer{.status = 400, .body = R"({"description": "bad facets"})"};
    const auto refused = [&](const HttpClient& named, int status) {
        web.serve_answer(url, {.status = status, .body = answer.body});
        return attempt([&] { named.send({url}, {}).require_success(); }).value_or(Error{"no failure"});
    };
    const auto store = HttpClient{}.for_service({.name = "The store", .refusal_advice = "Try again later"});
    EXPECT_THAT(refused(store, 400).chain(),
                ElementsAre("The store refused the request (HTTP status 400). Try again later",
                            "HTTP status 400 for " + url + ": bad facets"));
    EXPECT_EQ(refused(store, 404).player_sentence(),
              "The store has nothing at the address that the launcher asked for (HTTP status 404). Try again "
              "later");
    EXPECT_FALSE(refused(HttpClient{}.for_service({.name = "The store"}), 400).has_player_sentence());
}

// What the player can act on is said on the failure's face, with the raw line beneath it.
TEST_F(Http, AWebPageOrAServerThatStoppedSaysWhatToDo) {
    const std::string url = "https://a.example/data";
    const auto read = [&](const WebAnswer& answer) {
        web.serve_answer(url, answer);
        auto response = client.send({url}, {});
        const auto body = response.read_body();
        const auto failure = attempt([&] {
            reading_answer(
                response.url().host,
                body,
                [&] { return json::read_text<std::vector<int>>(body); },
                response.header("Content-Type"));
        });
        return failure ? *failure : Error{"no failure"};
    };
    const auto page = read({.body = "\n<!DOCTYPE html><html>Sign in to the hotel's network</html>",
                            .content_type = "text/html"});
    EXPECT_EQ(
        page.player_sentence(),
        "a.example answered with a web page instead of the data that the launcher asked for: perhaps the "
        "sign-in page of the network that this computer is on. Sign in to that network, then try again");
    EXPECT_THAT(page.chain().back(), HasSubstr("invalid syntax"));
    // Data that cannot be read, cut short or of another shape, is no page: the host's to mend.
    for (const auto* body : {"{\"versions\": ", "{}"}) {
        const auto unreadable = read({.body = body});
        EXPECT_EQ(unreadable.player_sentence(),
                  "a.example sent an answer that the launcher cannot read. Try again later");
        EXPECT_NE(unreadable.chain().back(), unreadable.player_sentence());
    }
    // Nor is data sent as one.
    EXPECT_EQ(read({.body = "[]", .content_type = "text/html"}).message(), "no failure");

    const HttpClient hasty{{.stall = test::short_stall}};
    web.serve_answer(url, {.body = "{}", .fault = test::Fault::Silence});
    const auto silent = attempt([&] { hasty.send({url}, {}).read_body(); });
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->player_sentence(),
              "a.example stopped answering. Try again later, or check this computer's connection");
    EXPECT_THAT(silent->one_line(), HasSubstr("The server a.example stopped answering: nothing arrived for"));
    EXPECT_TRUE(silent->is_lasting());
}

// A failure that curl words alone, such as a bundle of authorities that cannot be read, names the host and
// what to do above curl's own words.
TEST_F(Http, CurlsOwnFailureNamesItsHost) {
    const test::TemporaryFolder folder;
    const test::ScopedVariable trust{"SSL_CERT_FILE", platform::to_utf8(folder / "missing.pem")};
    web.serve_answer("https://a.example/", {.body = "{}"});
    const auto failure = attempt([&] { HttpClient{}.send({"https://a.example/"}, {}).read_body(); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->player_sentence(),
              "The transfer from a.example failed. Try again later, or check this computer's connection");
    EXPECT_NE(failure->chain().back(), failure->player_sentence());
}

// Linux and Windows keep their authorities differently, in a folder or a bundle of files and in a store;
// neither knows the web's.
TEST_F(Http, TheSystemsOwnAuthoritiesRefuseAnUnknownOne) {
    const test::ScopedVariable system_trust{"SSL_CERT_FILE", std::nullopt};
    const test::ScopedVariable system_folder{"SSL_CERT_DIR", std::nullopt};
    EXPECT_THAT(failure_of_sending({"https://a.example/"}), HasSubstr("SSL"));
    EXPECT_TRUE(web.requests().empty());
}

/// The same certificate with what it may be trusted for, as some systems' bundles keep it.
std::string with_trust_settings(const std::string& certificate_pem) {
    const std::shared_ptr<BIO> source{BIO_new_mem_buf(certificate_pem.data(), -1), BIO_free};
    const std::shared_ptr<X509> certificate{PEM_read_bio_X509(source.get(), nullptr, nullptr, nullptr),
                                            X509_free};
    X509_add1_trust_object(certificate.get(), OBJ_txt2obj("serverAuth", 0));
    const std::shared_ptr<BIO> written{BIO_new(BIO_s_mem()), BIO_free};
    PEM_write_bio_X509_AUX(written.get(), certificate.get());
    char* bytes = nullptr;
    const auto size = BIO_get_mem_data(written.get(), &bytes);
    return {bytes, static_cast<std::size_t>(size)};
}

/// The same certificate with its key's count of unused bits past what a byte holds: a fault after its
/// subject, which OpenSSL's reader refuses.
std::string with_damaged_key(const std::string& certificate_pem) {
    const std::shared_ptr<BIO> source{BIO_new_mem_buf(certificate_pem.data(), -1), BIO_free};
    const std::shared_ptr<X509> certificate{PEM_read_bio_X509(source.get(), nullptr, nullptr, nullptr),
                                            X509_free};
    std::string der(static_cast<std::size_t>(i2d_X509(certificate.get(), nullptr)), '\0');
    auto* out = reinterpret_cast<unsigned char*>(der.data());
    i2d_X509(certificate.get(), &out);
    const unsigned char* key = nullptr;
    int key_size = 0;
    X509_PUBKEY_get0_param(nullptr, &key, &key_size, nullptr, X509_get_X509_PUBKEY(certificate.get()));
    const auto key_at = der.find(std::string_view{reinterpret_cast<const char*>(key), std::size_t(key_size)});
    der.at(key_at - 1) = 8;
    const std::shared_ptr<BIO> written{BIO_new(BIO_s_mem()), BIO_free};
    PEM_write_bio(written.get(),
                  "CERTIFICATE",
                  "",
                  reinterpret_cast<const unsigned char*>(der.data()),
                  static_cast<long>(der.size()));
    char* bytes = nullptr;
    const auto size = BIO_get_mem_data(written.get(), &bytes);
    return {bytes, static_cast<std::size_t>(size)};
}

// A bundle is looked into by name, and several authorities may share one: the stand-in's all do.
TEST_F(Http, ABundleVouchesThroughTheAuthorityWhoseKeyFitsAmongThoseOfItsName) {
    const auto ours = read_file(platform::to_path(web.environment().at("SSL_CERT_FILE")));
    const auto others =
        test::CertificateAuthority{}.certificate_pem() + test::CertificateAuthority{}.certificate_pem();
    const std::string junk =
        "-----BEGIN CERTIFICATE-----\nbm90IGEgY2VydGlmaWNhdGU=\n-----END CERTIFICATE-----\n";
    const test::TemporaryFolder folder;
    const auto bundle = folder / "bundle.pem";
    const test::ScopedVariable trust{"SSL_CERT_FILE", platform::to_utf8(bundle)};
    web.serve_answer("https://a.example/", {.body = "trusted"});

    const struct {
        std::string bundle;
        bool is_trusted;
    } cases[] = {
        {others + ours, true},
        {"# A comment, as bundles have\n" + ours + "\n" + others, true},
        {others + with_trust_settings(ours), true},
        {others, false},
        {ours + junk, false},
        {"", false},
        // What OpenSSL's reader refuses refuses the whole bundle, and what it passes over is passed over.
        {ours + with_damaged_key(others), false},
        {ours + "-----BEGIN PRIVATE KEY-----\nbm90IGEga2V5\n-----END PRIVATE KEY-----\n", false},
        {std::string{ours}.insert(ours.find('\n') + 1, "Comment: ours\n\n"), false},
        {"-----BEGIN OTHER-----\nbm90IGEga2V5\n-----END OTHER-----\n" + ours, true},
    };
    for (const auto& [contents, is_trusted] : cases) {
        write_file(bundle, contents);
        // Each client reads the bundle once.
        const HttpClient fresh;
        const auto failure = failure_of([&] { fresh.send({"https://a.example/"}, {}).read_body(); });
        EXPECT_EQ(failure == "no failure", is_trusted) << contents << failure;
    }
    EXPECT_EQ(web.requests().size(), 4U);
}

/// Adds each certificate under its subject's hash, as `openssl rehash` names them.
void add_to_hashed_folder(const std::filesystem::path& folder, const std::string& certificates_pem) {
    const std::shared_ptr<BIO> source{BIO_new_mem_buf(certificates_pem.data(), -1), BIO_free};
    while (const std::shared_ptr<X509> certificate{PEM_read_bio_X509(source.get(), nullptr, nullptr, nullptr),
                                                   X509_free}) {
        const std::shared_ptr<BIO> written{BIO_new(BIO_s_mem()), BIO_free};
        PEM_write_bio_X509(written.get(), certificate.get());
        char* bytes = nullptr;
        const auto size = BIO_get_mem_data(written.get(), &bytes);
        const auto hash = fmt::format("{:08x}", X509_subject_name_hash(certificate.get()));
        int count = 0;
        while (std::filesystem::exists(folder / fmt::format("{}.{}", hash, count)))
            ++count;
        write_file(folder / fmt::format("{}.{}", hash, count),
                   std::string{bytes, static_cast<std::size_t>(size)});
    }
}

// A folder is looked into by hash, which the stand-in's authorities all share, and nothing else is read:
// an authority that is only in the folder is trusted, and a bundle that is chosen stands alone.
TEST_F(Http, AHashedFolderVouchesThroughTheAuthoritiesThatItHolds) {
    const auto ours = read_file(platform::to_path(web.environment().at("SSL_CERT_FILE")));
    const auto others =
        test::CertificateAuthority{}.certificate_pem() + test::CertificateAuthority{}.certificate_pem();
    web.serve_answer("https://a.example/", {.body = "trusted"});

    const struct {
        std::string folder;
        std::optional<std::string> bundle;
        bool is_trusted;
    } cases[] = {
        {ours, std::nullopt, true},
        {others + ours, std::nullopt, true},
        {others, std::nullopt, false},
        {"", std::nullopt, false},
        {ours, others, false},
    };
    for (const auto& [folder_contents, bundle_contents, is_trusted] : cases) {
        const test::TemporaryFolder folder;
        add_to_hashed_folder(folder.path(), folder_contents);
        const test::ScopedVariable trusted_folder{"SSL_CERT_DIR", platform::to_utf8(folder.path())};
        std::optional<std::string> bundle;
        if (bundle_contents) {
            bundle = platform::to_utf8(folder / "bundle.pem");
            write_file(folder / "bundle.pem", *bundle_contents);
        }
        const test::ScopedVariable trusted_bundle{"SSL_CERT_FILE", bundle};
        const HttpClient fresh;
        const auto failure = failure_of([&] { fresh.send({"https://a.example/"}, {}).read_body(); });
        EXPECT_EQ(failure == "no failure", is_trusted) << folder_contents << failure;
    }
    EXPECT_EQ(web.requests().size(), 2U);
}

TEST_F(Http, TheSystemsOwnAuthoritiesVouchForWhatTheSystemTrusts) {
    if (!test::SystemTrust::is_possible())
        GTEST_SKIP() << "This system's store of authorities is not the tests' to change";
    // Either would be trusted alone, and the machine that runs the tests may have chosen a folder.
    const test::ScopedVariable system_trust{"SSL_CERT_FILE", std::nullopt};
    const test::ScopedVariable system_folder{"SSL_CERT_DIR", std::nullopt};
    const test::SystemTrust trust{read_file(platform::to_path(web.environment().at("SSL_CERT_FILE")))};
    web.serve_answer("https://a.example/", {.body = "trusted"});
    EXPECT_EQ(client.send({"https://a.example/"}, {}).read_body(), "trusted");
}

// Memory follows the number of transfers, so a reader that lags never holds more of a body than the bound.
TEST_F(Http, HandsOverABodyInPiecesOfAtMost64KiB) {
    std::string body;
    for (int piece = 0; body.size() < 3'000'000; ++piece)
        body += fmt::format("piece {} ", piece);
    web.serve_answer("https://a.example/large", {.body = body});
    auto response = client.send({"https://a.example/large"}, {});
    std::string received;
    std::size_t largest = 0;
    for (auto chunk = response.next_chunk(); !chunk.empty(); chunk = response.next_chunk()) {
        largest = std::max(largest, chunk.size());
        received += chunk;
    }
    EXPECT_LE(largest, 64U * 1024);
    EXPECT_EQ(received, body);
}

// A streamed body is never held, so the client's bound on what it holds is not its bound; its own is, and the
// stalled rest of the body is not waited for once the bound is passed.
TEST_F(Http, AStreamedBodyIsRefusedAsSoonAsItPassesItsOwnBound) {
    const std::string body(3000, 'x');
    const auto url = web.local_url("/streamed");
    const HttpClient small{{.stall = 1h}, 1000};
    for (const bool announces_length : {true, false}) {
        web.serve_answer(url,
                         {.body = body, .announces_length = announces_length, .fault = test::Fault::Stall});
        std::string passed;
        EXPECT_EQ(
            failure_of([&] {
                small.send({url}, {}).stream_body(1000, [&](std::string_view piece) { passed += piece; });
            }),
            "The answer from " + url +
                " is larger than 1000 bytes, far more than any real one; it was refused and is not tried "
                "again");
        EXPECT_LE(passed.size(), announces_length ? 0 : 1000) << announces_length;

        web.serve_answer(url, {.body = body, .announces_length = announces_length});
        passed.clear();
        small.send({url}, {}).stream_body(body.size(), [&](std::string_view piece) { passed += piece; });
        EXPECT_EQ(passed, body) << announces_length;
    }
}

TEST_F(Http, ATimeLimitCoversTheBody) {
    const auto url = web.local_url("/slow");
    web.serve_answer(url, {.body = "0123456789", .fault = test::Fault::Stall});
    EXPECT_THAT(failure_of_sending({.url = url, .time_limit = 100ms}), HasSubstr("timed out"));
}

// curl takes milliseconds in a `long`, which Windows keeps in 32 bits: a bound of weeks, such as a large
// file's, must stay weeks there and not wrap to a millisecond.
TEST_F(Http, ABoundOfWeeksIsNotCutToAMoment) {
    EXPECT_EQ(curl_milliseconds<std::int32_t>(4'194'604'000ms), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(curl_milliseconds<std::int32_t>(0ms), 1);
    const auto url = web.local_url("/far");
    web.serve_answer(url, {.body = "arrived"});
    EXPECT_EQ(client.send({.url = url, .time_limit = std::chrono::days{50}}, {}).read_body(), "arrived");
}

TEST_F(Http, ARefusalTellsHowLongToWaitByAnyOfItsWords) {
    using Headers = std::map<std::string, std::string>;
    // Waits longer than a pause come straight back, so that none of these is waited out.
    const auto until_2060 =
        std::chrono::sys_days{std::chrono::year{2060} / 1 / 1} - std::chrono::system_clock::now();
    const auto longest = std::chrono::duration_cast<std::chrono::seconds>(longest_readable_wait);
    const struct {
        int status;
        Headers headers;
        std::string body;
        std::optional<std::chrono::seconds> wait;
    } cases[] = {
        {429, {{"Retry-After", "700"}, {"X-Ratelimit-Reset", "800"}}, "", 700s},
        {429, {{"X-Ratelimit-Reset", " 900 "}}, "", 900s},
        {429, {{"Retry-After", "Thu, 01 Jan 2060 00:00:00 GMT"}, {"X-Ratelimit-Reset", "600"}}, "", 1s},
        {429, {{"Retry-After", "Thursday, 01-Jan-60 00:00:00 GMT"}}, "", 1s},
        {429, {{"Retry-After", "Thu Jan  1 00:00:00 2060"}}, "", 1s},
        {403, {{"Retry-After", "700"}}, "", 700s},
        {403, {{"X-Ratelimit-Remaining", "0"}, {"X-Ratelimit-Reset", "800"}}, "", 800s},
        // As Modrinth's server words it, its one figure in the body.
        {429,
         {{"X-Ratelimit-Reset", "59"}},
         R"({"description": "rate limit exceeded; retry after 900000 milliseconds"})",
         900s},
        {429, {{"X-Ratelimit-Reset", "59"}}, "Please wait 600000 milliseconds. 0/300 remaining.", 600s},
        // A date past what a calendar holds is the longest wait, and one that no calendar has is none.
        {429, {{"Retry-After", "Sat, 01 Jan 40000 00:00:00 GMT"}}, "", longest},
        {429, {{"Retry-After", "Sat, 01 Jan 4000000000000 00:00:00 GMT"}}, "", longest},
        {429, {{"Retry-After", "Sat, 257 Jan 2030 00:00:00 GMT"}}, "", std::nullopt},
        {429, {{"Retry-After", "-1"}}, "", std::nullopt},
        // A wait that is over is none.
        {429, {{"Retry-After", "0"}}, "", std::nullopt},
        {429, {{"Retry-After", "Sat, 01 Jan 2000 00:00:00 GMT"}}, "", std::nullopt},
        // Of the ends that one answer names, a spent limit's among them, the last counts.
        {429,
         {{"Retry-After", "1"}, {"X-Ratelimit-Remaining", "0"}, {"X-Ratelimit-Reset", "100000"}},
         "",
         100000s},
        {429,
         {{"Retry-After", "100000"}, {"X-Ratelimit-Remaining", "0"}, {"X-Ratelimit-Reset", "1"}},
         "",
         100000s},
        {429, {{"Retry-After", "0"}, {"X-Ratelimit-Remaining", "0"}, {"X-Ratelimit-Reset", "900"}}, "", 900s},
        {429,
         {{"Retry-After", "Thu, 01 Jan 2060 00:00:00 GMT"},
          {"X-Ratelimit-Remaining", "0"},
          {"X-Ratelimit-Reset", "600"}},
         "",
         1s},
        {429,
         {{"X-Ratelimit-Remaining", "0"}, {"X-Ratelimit-Reset", "100000"}},
         R"({"description": "rate limit exceeded; retry after 200 milliseconds"})",
         100000s},
        {429,
         {{"Retry-After", "1"}},
         R"({"description": "rate limit exceeded; retry after 900000 milliseconds"})",
         900s},
        {429,
         {{"Retry-After", "900"}},
         R"({"description": "rate limit exceeded; retry after 2000 milliseconds"})",
         900s},
        {403, {{"Retry-After", "1"}, {"X-Ratelimit-Remaining", "0"}, {"X-Ratelimit-Reset", "800"}}, "", 800s},
        {429, {}, "", std::nullopt},
        {403, {{"X-Ratelimit-Remaining", "1"}, {"X-Ratelimit-Reset", "800"}}, "", std::nullopt},
        {503, {{"Retry-After", "2"}}, "", std::nullopt},
    };
    for (const auto& [status, headers, body, wait] : cases) {
        // Each its own, since a client holds a host that asked for a long wait.
        const HttpClient client;
        web.serve_answer("https://a.example/busy", {.status = status, .body = body, .headers = headers});
        auto response = client.send({"https://a.example/busy"}, {});
        EXPECT_EQ(response.status(), status);
        auto asked = requested_wait(response);
        // A date is counted from now, and comes only to whole seconds.
        if (asked && wait == 1s)
            asked = std::chrono::abs(*asked - std::chrono::ceil<std::chrono::milliseconds>(until_2060)) < 5s
                        ? std::optional{std::chrono::milliseconds{1s}}
                        : asked;
        EXPECT_EQ(asked, wait) << status << ' ' << headers.size() << ' ' << body;
        // The body read for its words is still the caller's.
        EXPECT_EQ(response.read_body(), body);
    }
    // A service that is declared is read as it says that it speaks: a 403 refuses for its limit, and a
    // refusal's text names its wait, only where it says so.
    const struct {
        LimitWords words;
        int status;
        Headers headers;
        std::string body;
        std::optional<std::chrono::seconds> wait;
    } declared[] = {
        {{.forbids_for_limit = true}, 403, {{"Retry-After", "700"}}, "", 700s},
        {{}, 403, {{"Retry-After", "700"}}, "", std::nullopt},
        {{.words_wait_in_body = true},
         429,
         {{"X-Ratelimit-Reset", "59"}},
         "Please wait 600000 milliseconds. 0/300 remaining.",
         600s},
        {{}, 429, {{"X-Ratelimit-Reset", "59"}}, "Please wait 600000 milliseconds. 0/300 remaining.", 59s},
    };
    for (const auto& [words, status, headers, body, wait] : declared) {
        const auto declaring = HttpClient{}.for_service({.limit_words = words});
        web.serve_answer("https://a.example/busy", {.status = status, .body = body, .headers = headers});
        // Within a bound shorter than any of these waits, so that none is waited out.
        auto response = declaring.send({.url = "https://a.example/busy", .time_limit = 10s}, {});
        EXPECT_EQ(requested_wait(response), wait) << status << ' ' << body;
    }
    // A reset that is a time is as much a wait, where it says that the limit is spent: a secondary limit's
    // short wait beside a primary limit with room left is the short one.
    const auto in_a_day = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) + 24h;
    const auto reset = std::to_string(in_a_day.time_since_epoch().count());
    for (const auto& [remaining, least, most] :
         {std::tuple{"0", std::chrono::milliseconds{24h - 2s}, std::chrono::milliseconds{24h}},
          std::tuple{"50", std::chrono::milliseconds{1s}, std::chrono::milliseconds{1s}}}) {
        const auto declaring = HttpClient{}.for_service(
            {.limit_words = {.reset_kind = ResetKind::UnixTime, .forbids_for_limit = true}});
        web.serve_answer("https://a.example/busy",
                         {.status = 403,
                          .headers = {{"Retry-After", "1"},
                                      {"X-Ratelimit-Remaining", remaining},
                                      {"X-Ratelimit-Reset", reset}}});
        auto response = declaring.send({"https://a.example/busy"}, {});
        const auto asked = requested_wait(response).value_or(0ms);
        EXPECT_GE(asked, least) << remaining;
        EXPECT_LE(asked, most) << remaining;
    }
    web.serve_answer("https://a.example/busy", {.status = 429, .headers = {{"X-Ratelimit-Reset", "900"}}});
    EXPECT_THAT(failure_of([&] { client.send({"https://a.example/busy"}, {}).require_success(); }),
                HasSubstr("the server takes no more requests for 900 seconds"));
}

// A wait that is over asks to be asked again, where an answer that names no wait, or one still to come, does
// not; nor does an answer that refuses nothing for the limit.
TEST_F(Http, TellsAWaitThatIsOverFromNone) {
    using Headers = std::map<std::string, std::string>;
    const struct {
        Headers headers;
        int status;
        bool is_over;
    } cases[] = {
        {{{"Retry-After", "0"}}, 429, true},
        {{{"Retry-After", "Sat, 01 Jan 2000 00:00:00 GMT"}}, 429, true},
        {{{"X-Ratelimit-Remaining", "0"}, {"X-Ratelimit-Reset", "0"}}, 429, true},
        {{{"Retry-After", "0"}}, 503, true},
        {{{"Retry-After", "Sat, 01 Jan 2000 00:00:00 GMT"}}, 503, true},
        {{}, 429, false},
        {{}, 503, false},
        {{{"Retry-After", "soon"}}, 429, false},
        {{{"Retry-After", "0"}, {"X-Ratelimit-Remaining", "0"}, {"X-Ratelimit-Reset", "900"}}, 429, false},
        {{{"Retry-After", "0"}}, 500, false},
        {{{"Retry-After", "0"}}, 200, false},
    };
    for (const auto& [headers, status, is_over] : cases) {
        // Each its own, since a client holds a host that asked for a long wait.
        const HttpClient client;
        web.serve_answer("https://a.example/busy", {.status = status, .headers = headers});
        const auto response = client.send({"https://a.example/busy"}, {});
        EXPECT_EQ(names_wait_that_is_over(response), is_over)
            << status << ' ' << testing::PrintToString(headers);
    }
}

// However long, and whatever its form, a wait that is not waited gives one request and a sentence; and a host
// that asked for longer than the launcher waits is asked nothing more before then. The player reads whose
// refusal or failure it is, with from when it may be tried again; the wait's words stay beneath.
TEST_F(Http, AWaitOfAnySizeOrFormIsOneRequestAndASentence) {
    const std::string url = "https://a.example/busy";
    const std::string over_bound =
        "longer than the launcher waits for it here; a.example can be asked again from ";
    const struct {
        std::string retry_after;
        std::string sentence;
        bool is_held;
        /// What the player reads after "Try again later".
        std::string again;
    } cases[] = {
        {"100000", "the server takes no more requests for 100000 seconds, " + over_bound, true, ", from "},
        // Past what is read as a wait, the server's own date is named, or else no figure at all.
        {"99999999999999999999999",
         "the server takes no more requests for more than 100 years, longer than the launcher waits for it "
         "here",
         true,
         ""},
        {"Fri, 01 Jan 2300 00:00:00 GMT",
         "the server takes no more requests before 2300-01-01 00:00 UTC, longer than the launcher waits for "
         "it here",
         true,
         ", from 2300-01-01 00:00 UTC"},
        {"Sat, 01 Jan 2000 00:00:00 GMT", "the server takes no more requests for now", false, ""},
        {"0", "the server takes no more requests for now", false, ""},
    };
    for (const auto& [retry_after, sentence, is_held, again_words] : cases) {
        for (const int status : {429, 503}) {
            // A server error that asks for no wait is a hiccup, and asked again.
            if (status == 503 && !is_held)
                continue;
            const auto patient = HttpClient{}.retrying_hiccups({.pause = 10ms});
            web.serve_answer(url, {.status = status, .headers = {{"Retry-After", retry_after}}});
            web.forget_requests();
            const auto ask = [&] { return attempt([&] { patient.send({url}, {}).require_success(); }); };
            const auto failure = ask();
            ASSERT_TRUE(failure);
            const auto& raw = failure->chain().back();
            EXPECT_THAT(raw, StartsWith(fmt::format("HTTP status {} for {}: {}", status, url, sentence)));
            EXPECT_THAT(raw, testing::Not(HasSubstr("for -")));
            const auto told = (status == 503 ? "a.example failed (HTTP status 503). Try again later"
                                             : "a.example takes no more requests for now. Try again later") +
                              again_words;
            if (again_words.ends_with("from "))
                EXPECT_THAT(failure->player_sentence(), StartsWith(told));
            else
                EXPECT_EQ(failure->player_sentence(), told) << retry_after;
            EXPECT_EQ(failure->chain().size(), 2U) << retry_after;
            // A wait that is over holds nothing, and may be asked again at once.
            EXPECT_EQ(failure->is_lasting(), is_held) << retry_after;
            EXPECT_EQ(web.requests().size(), 1U) << retry_after;
            if (is_held) {
                const auto again = ask();
                ASSERT_TRUE(again);
                EXPECT_EQ(again->chain(), failure->chain());
                EXPECT_EQ(again->player_sentence(), failure->player_sentence());
                EXPECT_EQ(web.requests().size(), 1U) << retry_after;
            }
        }
    }
    // A service is named as its client knows it.
    web.serve_answer(url, {.status = 503, .headers = {{"Retry-After", "Fri, 01 Jan 2300 00:00:00 GMT"}}});
    EXPECT_EQ(test::player_sentence_of(
                  [&] { HttpClient{}.for_service({.name = "Modrinth"}).send({url}, {}).require_success(); }),
              "Modrinth failed (HTTP status 503). Try again later, from 2300-01-01 00:00 UTC");
    // And a server that asks for no wait, by its service's name or else its host's.
    const auto other = "https://c.example/down";
    web.serve_answer(other, {.status = 503});
    EXPECT_EQ(test::player_sentence_of([&] { HttpClient{}.send({other}, {}).require_success(); }),
              "c.example failed (HTTP status 503). Try again later");
    EXPECT_EQ(test::player_sentence_of(
                  [&] { HttpClient{}.for_service({.name = "Azul"}).send({other}, {}).require_success(); }),
              "Azul failed (HTTP status 503). Try again later");
}

// The host that asked for the wait is the one held and named, and so is the one that sent the request there,
// since asking it again would lead there again.
TEST_F(Http, AWaitAskedAfterARedirectHoldsTheHostThatAskedIt) {
    web.serve_answer("https://a.example/busy", test::WebAnswer::redirect("https://b.example/busy"));
    web.serve_answer("https://b.example/busy", {.status = 429, .headers = {{"Retry-After", "100000"}}});
    const auto failure = failure_of([&] { client.send({"https://a.example/busy"}, {}).require_success(); });
    EXPECT_THAT(
        failure,
        testing::AllOf(StartsWith("b.example takes no more requests for now. Try again later, from "),
                       HasSubstr(": HTTP status 429 for https://b.example/busy: the server takes no more "
                                 "requests for 100000 seconds"),
                       HasSubstr("; b.example can be asked again from ")));
    web.forget_requests();
    for (const auto* url : {"https://b.example/other", "https://a.example/busy"})
        EXPECT_EQ(failure_of([&] { client.send({url}, {}).require_success(); }), failure) << url;
    EXPECT_THAT(web.requested_urls(), testing::IsEmpty());
}

// A limit that does not lift after two waits of the length it asked for is an outage, told once with from
// when the host may be asked again; and until then, whatever asks it fails at once in the same words, since
// waiting for it again would only meet it again.
TEST_F(Http, ARefusalThatDoesNotLiftFailsAfterTwoWaits) {
    const std::string url = "https://a.example/busy";
    web.serve_answer(url, {.status = 429, .headers = {{"Retry-After", "1"}}});
    std::vector<RateLimitWait> waits;
    const auto began = std::chrono::system_clock::now();
    const auto noticing = client.reporting_waits([&](const RateLimitWait& wait) { waits.push_back(wait); });
    const auto failure = attempt([&] { noticing.send({url}, {}).require_success(); });
    ASSERT_TRUE(failure);
    const std::string unlifted =
        "a.example still took no more requests after the launcher waited twice for as long as it asked. "
        "Try again later, from ";
    EXPECT_THAT(failure->player_sentence(), testing::AllOf(StartsWith(unlifted), testing::EndsWith(" UTC")));
    EXPECT_THAT(
        failure->one_line(),
        HasSubstr("HTTP status 429 for " + url + ": the server takes no more requests for 1 seconds"));
    EXPECT_EQ(web.requests().size(), 3U);
    ASSERT_EQ(waits.size(), 2U);
    for (const auto& wait : waits) {
        EXPECT_EQ(wait.host, "a.example");
        EXPECT_EQ(wait.wait, 1s);
        EXPECT_GE(wait.until, began + 1s);
    }

    // Its last refusal asks for long enough that the requests after it come well within it.
    const auto short_wait =
        WebAnswer{.status = 429, .body = R"({"description": "retry after 20 milliseconds"})"};
    web.serve_in_turn("https://b.example/busy",
                      {short_wait, short_wait, {.status = 429, .headers = {{"Retry-After", "200"}}}});
    const auto first = attempt([&] { noticing.send({"https://b.example/busy"}, {}).require_success(); });
    ASSERT_TRUE(first);
    EXPECT_THAT(first->player_sentence(), StartsWith("b.example still took no more requests"));
    waits.clear();
    web.forget_requests();
    for (const auto* again : {"https://b.example/busy", "https://b.example/other"}) {
        const auto met = attempt([&] { noticing.send({again}, {}).require_success(); });
        ASSERT_TRUE(met) << again;
        EXPECT_EQ(met->player_sentence(), first->player_sentence()) << again;
        EXPECT_EQ(met->chain().back(), first->chain().back()) << again;
        EXPECT_TRUE(met->is_lasting()) << again;
    }
    EXPECT_THAT(web.requests(), testing::IsEmpty());
    EXPECT_THAT(waits, testing::IsEmpty());
}

// A spent limit holds its host until its reset, however far off, and so does a refusal through a redirect
// from a host that is not held; of two waits asked, the longer counts.
TEST_F(Http, AHeldHostIsSentNothingBeforeItsTime) {
    const auto spent = [](std::string reset) {
        return WebAnswer{
            .headers = {{"X-Ratelimit-Remaining", "0"}, {"X-Ratelimit-Reset", std::move(reset)}}};
    };
    web.serve_answer("https://a.example/spent", spent("100000"));
    EXPECT_EQ(client.send({"https://a.example/spent"}, {}).status(), 200);
    EXPECT_THAT(
        failure_of([&] { client.send({"https://a.example/other"}, {}); }),
        testing::AllOf(StartsWith("a.example takes no more requests for now. Try again later, from "),
                       HasSubstr(": a.example said that its limit of requests is spent: the server takes "
                                 "no more requests for 100000 seconds"),
                       HasSubstr("a.example can be asked again from ")));
    // A reset that is near is waited out.
    web.serve_answer("https://b.example/spent", spent("1"));
    client.send({"https://b.example/spent"}, {});
    EXPECT_EQ(client.send({"https://b.example/spent"}, {}).status(), 200);

    web.serve_answer("https://c.example/busy", {.status = 429, .headers = {{"Retry-After", "100000"}}});
    web.serve_answer("https://d.example/hop", WebAnswer::redirect("https://c.example/busy"));
    const auto refusal = failure_of([&] { client.send({"https://c.example/busy"}, {}).require_success(); });
    EXPECT_EQ(failure_of([&] { client.send({"https://d.example/hop"}, {}); }), refusal);

    for (const auto& order :
         {std::vector<std::string>{"1", "100000"}, std::vector<std::string>{"100000", "1"}}) {
        const HttpClient fresh;
        web.serve_answer(
            "https://e.example/busy",
            {.status = 429, .more_headers = {{"Retry-After", order[0]}, {"Retry-After", order[1]}}});
        EXPECT_THAT(failure_of([&] { fresh.send({"https://e.example/busy"}, {}).require_success(); }),
                    HasSubstr("the server takes no more requests for 100000 seconds"));
    }
    // Nor does a second figure of a spent limit lift it or bring its reset nearer.
    for (const auto& [remaining, reset] :
         {std::pair{std::array{"5", "0"}, std::array{"1", "100000"}}, {{"0", "5"}, {"100000", "1"}}}) {
        const HttpClient fresh;
        web.serve_answer("https://f.example/spent",
                         {.more_headers = {{"X-Ratelimit-Remaining", remaining[0]},
                                           {"X-Ratelimit-Remaining", remaining[1]},
                                           {"X-Ratelimit-Reset", reset[0]},
                                           {"X-Ratelimit-Reset", reset[1]}}});
        EXPECT_EQ(fresh.send({"https://f.example/spent"}, {}).status(), 200);
        EXPECT_THAT(failure_of([&] { fresh.send({"https://f.example/other"}, {}); }),
                    HasSubstr("no more requests for 100000 seconds"));
    }
    const auto asked = [&](std::string_view url) { return web.requests_to(url).size(); };
    EXPECT_EQ(asked("https://f.example/other"), 0U);
    EXPECT_EQ(asked("https://a.example/other"), 0U);
    EXPECT_EQ(asked("https://b.example/spent"), 2U);
    EXPECT_EQ(asked("https://c.example/busy"), 1U);
    EXPECT_EQ(asked("https://d.example/hop"), 1U);
    EXPECT_EQ(asked("https://e.example/busy"), 2U);
}

// A short wait beside a spent limit is no reason to ask again before the limit's reset: the host is held
// until then, and the player hears from when.
TEST_F(Http, OfTheEndsThatOneRefusalNamesTheLastCounts) {
    const std::string url = "https://a.example/busy";
    web.serve_answer(
        url,
        {.status = 429,
         .headers = {{"Retry-After", "1"}, {"X-Ratelimit-Remaining", "0"}, {"X-Ratelimit-Reset", "100000"}}});
    const auto ask = [&] { return attempt([&] { client.send({url}, {}).require_success(); }); };
    const auto failure = ask();
    ASSERT_TRUE(failure);
    EXPECT_THAT(failure->player_sentence(),
                StartsWith("a.example takes no more requests for now. Try again later, from "));
    EXPECT_THAT(failure->chain().back(), HasSubstr("the server takes no more requests for 100000 seconds"));
    const auto again = ask();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->player_sentence(), failure->player_sentence());
    EXPECT_EQ(web.requests().size(), 1U);
}

TEST(HostLimits, PaceRequestsOnlyWithinTheirWindow) {
    HostLimits limits;
    const auto now = HostLimits::Clock::now();
    limits.hold("a.example", now + 10ms, 1h, now + 20ms);
    EXPECT_LE(limits.claim_turn("a.example").wait, 10ms);
    // The next turn would come an hour later, long after the window has ended.
    EXPECT_LE(limits.claim_turn("a.example").wait, 20ms);
    EXPECT_EQ(limits.claim_turn("b.example").wait, 0ms);
}

// The waits of one request, and of one operation's, end where their bounds do, and the failure says so. A
// wait that is not waited, however short, holds the host: asked again before its time, it is sent nothing.
TEST_F(Http, WaitsForTheServersLimitStayWithinEveryBound) {
    const std::string url = "https://a.example/busy";
    const auto refusal = [](int milliseconds) {
        return WebAnswer{
            .status = 429,
            .body = fmt::format(R"({{"description": "retry after {} milliseconds"}})", milliseconds)};
    };
    web.serve_in_turn(url, {refusal(30), refusal(30), {.body = "done"}});
    EXPECT_EQ(client.send({url}, {}).read_body(), "done");

    const std::string limited = "https://b.example/busy";
    web.serve_answer(limited, {.status = 429, .headers = {{"Retry-After", "300"}}});
    const auto within_12s = [&] {
        return failure_of([&] { client.send({.url = limited, .time_limit = 12s}, {}).require_success(); });
    };
    const auto over_limit = within_12s();
    EXPECT_THAT(
        over_limit,
        testing::AllOf(StartsWith("b.example takes no more requests for now. Try again later, from "),
                       HasSubstr(": HTTP status 429 for " + limited +
                                 ": the server takes no more requests for 300 seconds, longer than the "
                                 "launcher waits for it here; b.example can be asked again from ")));
    EXPECT_EQ(within_12s(), over_limit);
    EXPECT_EQ(web.requests_to(limited).size(), 1U);

    const auto operation = client.bounding_waits(100ms);
    web.serve_in_turn(url, {refusal(60), refusal(2000)});
    web.forget_requests();
    const auto over_budget = failure_of([&] { operation.send({url}, {}).require_success(); });
    EXPECT_THAT(over_budget,
                testing::AllOf(StartsWith("a.example takes no more requests for now. Try again later, from "),
                               testing::EndsWith(": HTTP status 429 for " + url +
                                                 ": the server takes no more requests for 2 seconds, and the "
                                                 "launcher gave up waiting for it after 0.06 seconds")));
    // Its copies share what is left, and the host that it could not wait for.
    EXPECT_EQ(failure_of([&] { operation.reporting_waits({}).send({url}, {}).require_success(); }),
              over_budget);
    const std::string other = "https://c.example/busy";
    web.serve_answer(other, refusal(60));
    EXPECT_THAT(failure_of([&] { operation.reporting_waits({}).send({other}, {}).require_success(); }),
                HasSubstr("longer than the launcher waits for it here"));
    EXPECT_EQ(web.requests_to(url).size(), 2U);
    EXPECT_EQ(web.requests_to(other).size(), 1U);
}

// Modrinth's bucket drains a request at a time: its room for the next comes in a share of the reset.
TEST_F(Http, AHostWhoseLimitIsSpentIsGivenItsTimeBeforeTheNextRequest) {
    const std::string url = "https://api.modrinth.com/v2/project/a";
    web.serve_answer(url,
                     {.headers = {{"X-Ratelimit-Limit", "20"},
                                  {"X-Ratelimit-Remaining", "0"},
                                  {"X-Ratelimit-Reset", "0"}}});
    std::vector<std::pair<std::size_t, std::chrono::milliseconds>> waits;
    const auto bucket =
        client.for_service({.name = "Modrinth", .limit_words = {.reset_kind = ResetKind::BucketSeconds}});
    const auto noticing = bucket.reporting_waits([&](const RateLimitWait& wait) {
        EXPECT_EQ(wait.host, "api.modrinth.com");
        waits.emplace_back(web.requests().size(), wait.wait);
    });
    noticing.send({url}, {});
    noticing.send({url}, {});
    ASSERT_EQ(waits.size(), 1U);
    EXPECT_EQ(waits[0].first, 1U);
    EXPECT_GT(waits[0].second, 0ms);
    EXPECT_LE(waits[0].second, 50ms);
}

TEST_F(Http, AHiccupIsAskedAgainOnlyWhereTheClientSaysSo) {
    const std::string url = "https://a.example/api";
    const struct {
        std::vector<WebAnswer> answers;
        std::size_t drops;
        std::string result;
        std::size_t requests;
    } cases[] = {
        {{{.status = 503}, {.status = 502}, {.body = "done"}}, 0, "200", 3},
        {{{.body = "done"}}, 2, "200", 3},
        {{{.status = 500}}, 0, "500", 3},
        {{{.body = "done"}}, 6, "could not reach", 3},
        {{{.status = 501}, {.body = "done"}}, 0, "501", 1},
        {{{.status = 503, .headers = {{"Retry-After", "120"}}}, {.body = "done"}}, 0, "503", 1},
        {{{.status = 404}, {.body = "done"}}, 0, "404", 1},
    };
    for (const auto& [answers, drops, result, requests] : cases) {
        // A client of its own for each, since a wait that is not waited holds the host for the client.
        const auto patient = HttpClient{}.retrying_hiccups({.tries = 3, .pause = 10ms});
        web.serve_in_turn(url, answers);
        web.spoil(url, test::Fault::Drop, drops);
        web.forget_requests();
        const auto outcome =
            failure_of([&] { throw Error{std::to_string(patient.send({url}, {}).status())}; });
        EXPECT_THAT(outcome, HasSubstr(result));
        // curl itself asks once more on a reused connection that closed.
        if (drops == 0) {
            EXPECT_EQ(web.requests().size(), requests) << result;
        }
    }
    // A request with a body may have been acted on, and a client that is not told asks once.
    const HttpClient plain;
    const auto patient = plain.retrying_hiccups({.tries = 3, .pause = 10ms});
    for (const auto& request : {Request::post_json(url, "{}"), Request{url}}) {
        web.serve_in_turn(url, {{.status = 503}, {.body = "done"}});
        web.forget_requests();
        const auto& sender = request.body ? patient : plain;
        EXPECT_EQ(sender.send(request, {}).status(), 503);
        EXPECT_EQ(web.requests().size(), 1U);
    }
}

// A document asked for just as a batch starts is the case: the batch's first transfer must not take the
// channel whose connection the document's host left idle.
TEST_F(Http, ARequestTakesTheChannelThatLastReachedItsHost) {
    web.handle_under("https://a.example/", [](const test::WebRequest&) { return WebAnswer{.body = "a"}; });
    web.handle_under("https://b.example/", [](const test::WebRequest&) { return WebAnswer{.body = "b"}; });
    EXPECT_EQ(client.send({"https://a.example/1"}, {}).read_body(), "a");
    // Held open, so that its channel stays taken.
    auto other = client.send({"https://b.example/1"}, {});
    EXPECT_EQ(client.send({"https://a.example/2"}, {}).read_body(), "a");
    EXPECT_EQ(other.read_body(), "b");
    EXPECT_EQ(web.connection_count(), 2U);
}

// Once as many channels are made as transfers run at once, another host's idle one is taken, and keeps
// nothing of the request before.
TEST_F(Http, AChannelTakenForAnotherHostCarriesNothingOver) {
    const test::ScopedVariable limit{std::string{platform::variable::transfer_limit}, "1"};
    web.handle_under("https://a.example/", [](const test::WebRequest&) { return WebAnswer{.body = "a"}; });
    web.handle_under("https://b.example/", [](const test::WebRequest&) { return WebAnswer{.body = "b"}; });
    auto post = Request::post_json("https://a.example/first", R"({"a": 1})");
    post.headers.push_back({"X-Only-First", "yes"});
    EXPECT_EQ(client.send(post, {}).read_body(), "a");
    EXPECT_EQ(client.send({"https://b.example/second"}, {}).read_body(), "b");
    EXPECT_EQ(client.send({"https://a.example/third"}, {}).read_body(), "a");
    const auto requests = web.requests();
    ASSERT_EQ(requests.size(), 3U);
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].body, "");
    EXPECT_EQ(requests[1].headers.count("x-only-first"), 0U);
    // One channel, which keeps a connection to each.
    EXPECT_EQ(web.connection_count(), 2U);
}

TEST_F(Http, ThreadsShareOneClientAndReuseItsConnections) {
    web.handle_under("https://a.example/",
                     [](const test::WebRequest& request) { return WebAnswer{.body = request.target}; });
    const auto fetch = [&](std::size_t index, const std::stop_token& stop) {
        const auto path = '/' + std::to_string(index);
        EXPECT_EQ(client.send({"https://a.example" + path}, stop).read_body(), path);
    };
    parallel_for({.count = 200, .limit = 8, .work = fetch}, {});
    EXPECT_LE(web.connection_count(), 8U);
}

TEST(StandInWeb, EndsBeforeTheClientsThatStillHoldItsConnections) {
    // Made first, and so ended last, as a fixture's client is.
    HttpClient client;
    std::future<std::string> silent;
    {
        test::StandInWeb web;
        web.serve("https://kept.example/a", "a");
        web.serve_answer("https://silent.example/a", {.fault = test::Fault::Silence});
        // Kept open for reuse, and idle.
        EXPECT_EQ(client.send({"https://kept.example/a"}, {}).read_body(), "a");
        silent = std::async(std::launch::async, [&] {
            return failure_of([&] { client.send({"https://silent.example/a"}, {}); });
        });
        web.wait_for_request("https://silent.example/a");
    }
    // Hung up on as the server ended, not given up on after the client's stall.
    EXPECT_THAT(silent.get(), HasSubstr("could not reach silent.example"));
}

} // namespace
} // namespace zorv::net
