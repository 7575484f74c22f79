#pragma once

#include "support/net/certificate_authority.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::test {

struct WebRequest {
    std::string method;
    /// "https://host/path": decoded, without the query.
    std::string url;
    /// The path and the query as they were sent.
    std::string target;
    /// The decoded fields of the query, and of the body if that is a form.
    std::map<std::string, std::string> fields;
    /// By their names in lower case.
    std::map<std::string, std::string> headers;
    std::string body;
};

enum class Fault {
    None,
    Silence,         ///< No answer, until the client gives up.
    Stall,           ///< Half the body, then nothing until the client gives up.
    CutShort,        ///< Half the body, then the connection closes.
    Corrupt,         ///< The whole body, with one byte changed.
    Drop,            ///< The connection closes before any answer.
    Unavailable,     ///< A 503 in place of the answer, as a server behind a busy gateway gives.
    Trickle,         ///< The body a byte every 20 ms, as a server that all but stopped.
    TrickleCutShort, ///< Half the body a byte every 20 ms, then the connection closes.
};

/// The stall limit of a client that a test sees give up on a server. A loaded machine, above all one that
/// runs Windows programs under Wine, can take a good part of a second to send a request and have its head.
inline constexpr std::chrono::milliseconds short_stall{1500};

struct WebAnswer {
    int status = 200;
    std::string body{};
    std::string content_type = "application/json";
    std::map<std::string, std::string> headers{};
    /// Sent after `headers`, so that one name may come more than once.
    std::vector<std::pair<std::string, std::string>> more_headers{};
    bool announces_length = true;
    Fault fault = Fault::None;
    /// The body is sent this many times over, never held so: a large one for the memory of what receives it,
    /// or one past any bound for a server that never stops.
    std::uint64_t repeats = 1;
    /// The length announced in place of the body's own: the body follows, and then nothing until the client
    /// hangs up.
    std::optional<std::uint64_t> claimed_length{};

    static WebAnswer redirect(std::string to) { return {.status = 302, .headers = {{"Location", to}}}; }
};

/// Stands in for the whole web, on loopback. While it lives, the environment sends this process's HTTP
/// clients, and those of its child programs, to it as their proxy, and has them trust its throwaway
/// certificate authority; so real addresses such as "https://api.modrinth.com/v2/search" arrive here.
///
/// Addresses are matched decoded and without their query; what is not served is a 404. All of it may be
/// called from any thread, and handlers run concurrently. Make it before any client's first request.
class StandInWeb {
public:
    using Handler = std::function<WebAnswer(const WebRequest&)>;

    StandInWeb();
    ~StandInWeb();

    /// Each replaces what the address answered before.
    void serve(std::string_view url, std::string body);
    void serve_answer(std::string_view url, WebAnswer answer);
    /// One answer to each request; the last one stays.
    void serve_in_turn(std::string_view url, std::vector<WebAnswer> answers);
    void handle(std::string_view url, Handler handler);
    /// For addresses that start with `prefix` and have no answer of their own; the longest prefix wins.
    void handle_under(std::string_view prefix, Handler handler);

    /// Spoils the address's next `times` answers.
    void spoil(std::string_view url, Fault fault, std::size_t times = 1);
    /// From now on `host` shows a certificate with `fault` to the connections that begin.
    void spoil_certificate(std::string_view host, CertificateFault fault);
    /// While offline, every connection is dropped without an answer; attempts are still recorded.
    void set_offline(bool offline);

    /// In order of arrival.
    std::vector<WebRequest> requests() const;
    std::vector<WebRequest> requests_to(std::string_view url) const;
    std::vector<std::string> requested_urls() const;
    /// Blocks until the address has been asked for.
    void wait_for_request(std::string_view url) const;
    void forget_requests();
    std::size_t connection_count() const;

    /// "http://127.0.0.1:<port>" and `path`: an address that reaches this without the proxy.
    std::string local_url(std::string_view path) const;
    /// The variables that were set, for a child program that does not inherit the environment.
    std::map<std::string, std::string> environment() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace zorv::test
