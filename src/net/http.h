#pragma once

#include "base/error.h"
#include "net/rate_limit.h"
#include "net/url.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {
class LauncherOutput;
}

namespace zorv::net {

class ByteBudget;
class Transfer;
class TransferPool;

struct Header {
    std::string name;
    std::string value;
};

Header bearer_authorization(std::string_view token);

struct Request {
    std::string url{};
    /// A request with a body, even an empty one, is a POST; any other is a GET.
    std::optional<std::string> body{};
    std::vector<Header> headers{};
    /// Bounds the whole request, body and every wait for the server's limit included. Without it, the
    /// client's bound for a document does, so that no request goes unbounded.
    std::optional<std::chrono::milliseconds> time_limit{};
    /// Sees the first address and every redirect before it is contacted, and throws to refuse it.
    std::function<void(const Url&)> check_address{};

    static Request post_form(std::string url, FormFields fields);
    static Request post_json(std::string url, std::string json);
};

/// An answer whose head has arrived and whose body is read on demand. Dropping it ends the transfer.
class Response {
public:
    explicit Response(std::shared_ptr<Transfer> transfer) : transfer_{std::move(transfer)} {}
    Response(Response&&) = default;
    Response& operator=(Response&&) = default;

    /// Where the answer came from, after redirects.
    const Url& url() const;
    int status() const;
    /// Whether the status is a client or server error, 400 to 599.
    bool is_error() const;
    /// Fails, naming the status and the address, when `is_error`, and with a short refusal's own words; for a
    /// server's limit on requests, also says how long it asked to wait, or until when, and why the client did
    /// not.
    void require_success() const;

    std::optional<std::string> header(std::string_view name) const;
    /// Each value of a header that came more than once, in order.
    std::vector<std::string> header_values(std::string_view name) const;
    /// The body's length, when the server announces it.
    std::optional<std::uint64_t> content_length() const;
    /// What the short body of a refusal says, as its server worded it: the message of a JSON refusal, or its
    /// plain text. Empty for a page, a document, or any other answer.
    const std::string& refusal_words() const { return refusal_words_; }

    /// Waits for the next piece of the body, which stays valid until the next call. Empty at the end.
    std::string_view next_chunk();
    /// Waits for all the rest of the body, and fails as soon as it is more than the client holds, or `most`,
    /// which is a document's most unless given.
    std::string read_body(std::optional<std::uint64_t> most = {});
    /// All the rest of the body, each piece's size shown first to `check`, which throws to refuse it. A body
    /// of `expected` bytes is given its room at once.
    std::string gather_body(std::optional<std::uint64_t> expected,
                            const std::function<void(std::size_t size)>& check);
    /// Hands the rest of the body to `sink` piece by piece, for a body that is not held in memory: refused as
    /// soon as it is announced or comes to more than `most` bytes.
    void stream_body(std::uint64_t most, const std::function<void(std::string_view piece)>& sink);
    /// Fails, naming the address, when a body of `size` bytes is more than the client holds in memory, or
    /// `most`.
    void require_holdable(std::uint64_t size, std::optional<std::uint64_t> most = {}) const;

private:
    friend class HttpClient;
    friend std::optional<std::chrono::milliseconds> requested_wait(const Response& response);
    friend bool names_wait_that_is_over(const Response& response);

    /// Reads a small body ahead of the caller, who still gets all of it.
    void read_ahead(std::size_t most);

    std::shared_ptr<Transfer> transfer_;
    /// The service that answered, as the client was told.
    std::shared_ptr<const Service> service_{};
    std::string read_ahead_{};
    std::string chunk_{};
    /// Why the client gave up waiting for the server's limit.
    std::string gave_up_{};
    /// The same for the player, where the refusal did not lift after waits or the server failed.
    std::string gave_up_for_player_{};
    /// Whether asking again at once would be refused again.
    bool is_lasting_refusal_ = false;
    /// What a refusal's short body says, as its server worded it.
    std::string refusal_words_{};
};

/// Whether a successful answer is a web page, such as the sign-in page that a network shows in place of
/// every address until its user signs in, rather than the data that a client asked for.
bool is_web_page(std::string_view body, std::optional<std::string_view> content_type = {});

/// The failure of reading `body`, which `host` answered, as data: the player hears that it is a web page, or
/// else that `host` sent what cannot be read, above the reader's own words. A client with `service_words`
/// of its own for what cannot be read has them said instead, and above a web page's.
Error unreadable_answer(const Error& failure, std::string_view host, std::string_view body,
                        std::optional<std::string_view> content_type = {},
                        std::string_view service_words = {});

/// The failure, in the words `failure`, of a file from `url` whose bytes do not match its digest, of which
/// `bytes` is the start where it is known: beneath it the player hears that it is a web page, or else that
/// the host sent another file.
Error mismatched_file(std::string failure, std::string_view url, std::string_view bytes = {},
                      std::optional<std::string_view> content_type = {});

/// Runs `read`, which reads `body` from `host` as JSON, and fails as `unreadable_answer` says.
template <std::invocable Work>
decltype(auto) reading_answer(std::string_view host, std::string_view body, Work&& read,
                              std::optional<std::string_view> content_type = {},
                              std::string_view service_words = {}) {
    try {
        return std::forward<Work>(read)();
    } catch (const std::exception&) {
        throw unreadable_answer(Error::current(), host, body, content_type, service_words);
    }
}

/// A pause before a request is sent again, with its host and length.
struct RateLimitWait {
    std::string host;
    std::chrono::milliseconds wait;
    /// When it ends.
    std::chrono::system_clock::time_point until{};
    /// The wait in the words of work that takes it itself, shown in place of the client's own.
    std::string words{};
};

/// Seconds as a player reads them: "0.25", "3", "600".
std::string seconds_text(std::chrono::milliseconds wait);

/// Bytes as a player reads them: "64 MiB", "1000 bytes".
std::string size_text(std::uint64_t bytes);

/// A body past `most` bytes from `url`: a lasting failure, since asking again would bring the same.
[[noreturn]] void refuse_as_too_large(std::string_view url, std::uint64_t most);

/// The time of day, in whole seconds, as a player reads it: "23:40:05 UTC".
std::string clock_text(std::chrono::system_clock::time_point time);

/// Hears of each wait before it begins.
using WaitNotice = std::function<void(const RateLimitWait&)>;

/// Shows each wait in `output` as it begins, with its host and until when, so that no wait passes unseen.
WaitNotice showing_waits(LauncherOutput& output);

/// The wait that a refusal for the server's limit asks for: of `Retry-After` in seconds or as a date, the
/// wait that its text names, and what `X-Ratelimit-Reset` means on its host where the limit is spent or
/// nothing else is named, the one that ends last. Nothing for another answer, for a refusal that gives none
/// of these, or for a wait that is over.
std::optional<std::chrono::milliseconds> requested_wait(const Response& response);

/// Whether a refusal for the server's limit, or a 503, named a wait that is already over: `Retry-After: 0`, a
/// date past, a reset passed. Such an answer asks to be asked again, where one that names no wait does not.
bool names_wait_that_is_over(const Response& response);

struct Timeouts {
    std::chrono::milliseconds connect = std::chrono::seconds{30};
    /// How long a transfer may stay below `slowest`: short enough that the player hears of a server that
    /// stopped answering soon.
    std::chrono::milliseconds stall = std::chrono::seconds{20};
    /// Bytes a second. A server that trickles below it, however steadily, holds a transfer as long as one
    /// that sends nothing.
    std::uint32_t slowest = 1024;
    /// The whole of a document's transfer: a few minutes, in which a version manifest of a megabyte needs
    /// only a few kilobytes a second. A file of known size has this and the time that `slowest` takes for it.
    std::chrono::milliseconds document = std::chrono::minutes{5};
    /// The whole of a large file's transfer, an addon's or a plugin's, whose size its source does not state:
    /// far more than a runtime of a few hundred megabytes takes on a slow line, and far less than the days
    /// that the slowest pace would allow for the largest file.
    std::chrono::milliseconds unsized_file = std::chrono::hours{1};
};

/// How a client asks again after a hiccup: a server error 500 to 599 but 501, or a connection that was closed
/// before any answer.
struct HiccupRetries {
    /// All tries, the first among them.
    int tries = 3;
    /// The pause before the first try again, doubled before each one after it.
    std::chrono::milliseconds pause = std::chrono::milliseconds{500};
};

/// The most of a document, such as a manifest, metadata, a checksum file or a service's answer: the largest
/// real one, the version manifest, is about a megabyte.
inline constexpr std::uint64_t most_document_size = std::uint64_t{64} << 20;

/// The most of one body that is held in memory: far above any document, index or answer, so that only a
/// hostile or broken server meets it. Files are streamed to disk and not bounded by it.
inline constexpr std::uint64_t default_most_held = std::uint64_t{256} << 20;

/// Speaks http and https, follows redirects but never from https to http, keeps connections open for reuse,
/// and honours `https_proxy`, `no_proxy`, `SSL_CERT_FILE` and `SSL_CERT_DIR`.
///
/// Any number of threads may use one client, and copies share its connections. Making one costs
/// nothing: the network and TLS libraries are first touched by the first request.
class HttpClient {
public:
    HttpClient() : HttpClient{Timeouts{}} {}
    explicit HttpClient(Timeouts timeouts, std::uint64_t most_held = default_most_held);

    std::uint64_t most_held() const;
    const Timeouts& timeouts() const;

    /// Starts reading the certificate authorities beside the caller's work, so that the first request need
    /// not wait for them. For a program that is about to send its first request.
    void read_authorities_ahead() const;
    /// For a program that is about to end: the connections still open when the last copy goes are left to
    /// the system, which closes them all at once as the process ends, instead of each taking leave of its
    /// server. Built with a sanitizer, which would count them as leaks, they are closed as ever.
    void leave_connections_at_end() const;

    /// Waits for the head of the answer, whatever its status. `stop` also covers reading the body. A refusal
    /// for the server's limit that says how long to wait is waited out and the request sent again, as long as
    /// the waits of the request stay within a few minutes in all, within its time limit and within those of
    /// `bounding_waits`. A host that said that its limit is spent is sent nothing until it has had the time
    /// it named; a request that cannot wait so long fails at once, in the words of the refusal. So does every
    /// request before its time to a host whose refusal did not lift after two waits of the length it asked.
    Response send(const Request& request, const std::stop_token& stop) const;

    /// A copy, sharing the connections, that tells `notice` of each wait.
    HttpClient reporting_waits(WaitNotice notice) const;
    /// As `reporting_waits`, but a copy that already tells someone keeps telling them: work that shows its
    /// own waits to its job's output, which may be silent, still shows them to the operation that asked.
    HttpClient reporting_waits_unless_told(WaitNotice notice) const;
    /// Tells whoever this client reports its waits to of a wait that its caller takes between requests, so
    /// that it shows where the client's own waits do.
    void tell_of_wait(const RateLimitWait& wait) const;
    /// A copy, sharing the connections, whose requests and those of its copies wait for servers' limits for
    /// `total` in all: for the requests of one operation.
    HttpClient bounding_waits(std::chrono::milliseconds total) const;
    /// A copy, sharing the connections, whose downloads into files, and those of its copies, may write
    /// `total` bytes in all that no check has passed yet: for the downloads of one operation.
    HttpClient bounding_unchecked_bytes(std::uint64_t total) const;
    /// What bounds the unchecked bytes of this client's downloads into files; none where nothing does.
    const std::shared_ptr<ByteBudget>& unchecked_bytes() const { return unchecked_bytes_; }
    /// A copy, sharing the connections, that sends a request without a body again after a hiccup.
    HttpClient retrying_hiccups(HiccupRetries retries = {}) const;
    /// A copy, sharing the connections, that reads the answers of `service` as it says, and names it in their
    /// failures. A service that it was told of before keeps its rules for its own hosts, and so does one that
    /// is known by its hosts, such as GitHub's.
    HttpClient for_service(Service service) const;

private:
    struct WaitBudget;

    /// `await_hop` sees each address that a redirect leads to before it is contacted.
    Response send_once(const Request& request, const std::stop_token& stop,
                       const std::function<void(const Url&)>& await_hop) const;
    std::shared_ptr<const Service> service_of(std::string_view host) const;

    std::shared_ptr<TransferPool> pool_;
    WaitNotice wait_notice_{};
    std::shared_ptr<WaitBudget> wait_budget_{};
    std::shared_ptr<ByteBudget> unchecked_bytes_{};
    std::optional<HiccupRetries> hiccup_retries_{};
    std::shared_ptr<const std::vector<std::shared_ptr<const Service>>> services_{};
};

} // namespace zorv::net
