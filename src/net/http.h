#pragma once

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

namespace zorv::net {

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
    /// Bounds the whole request, body included. Without it only connecting and stalls are bounded.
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

    int status() const;
    /// Whether the status is a client or server error, 400 to 599.
    bool is_error() const;
    /// Fails, naming the status and the address, when `is_error`.
    void require_success() const;

    std::optional<std::string> header(std::string_view name) const;
    /// The body's length, when the server announces it.
    std::optional<std::uint64_t> content_length() const;

    /// Waits for the next piece of the body, which stays valid until the next call. Empty at the end.
    std::string_view next_chunk();
    /// Waits for all the rest of the body, and fails as soon as it is more than the client holds.
    std::string read_body();
    /// Fails, naming the address, when a body of `size` bytes is more than the client holds in memory.
    void require_holdable(std::uint64_t size) const;

private:
    std::shared_ptr<Transfer> transfer_;
};

/// A server's answer 429, with how long it asks the client to wait before the next request.
struct RateLimitWait {
    std::string host;
    std::chrono::seconds wait;
};

/// Hears of each wait before it begins.
using WaitNotice = std::function<void(const RateLimitWait&)>;

/// The wait that a 429 asks for: `Retry-After`, else `X-Ratelimit-Reset`, in seconds. Nothing for another
/// status or for an answer that gives neither.
std::optional<std::chrono::seconds> requested_wait(const Response& response);

struct Timeouts {
    std::chrono::milliseconds connect = std::chrono::seconds{30};
    /// How long a server may send nothing at all: short enough that the player hears of it soon.
    std::chrono::milliseconds stall = std::chrono::seconds{20};
};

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

    /// Waits for the head of the answer, whatever its status. `stop` also covers reading the body. A 429 that
    /// says how long to wait, up to a few minutes, is waited out and the request sent again.
    Response send(const Request& request, const std::stop_token& stop) const;

    /// A copy, sharing the connections, that tells `notice` of each wait.
    HttpClient reporting_waits(WaitNotice notice) const;

private:
    Response send_once(const Request& request, const std::stop_token& stop) const;

    std::shared_ptr<TransferPool> pool_;
    WaitNotice wait_notice_{};
};

} // namespace zorv::net
