#include "net/http.h"

#include "base/error.h"
#include "base/text.h"
#include "net/transfer.h"

#include <charconv>
#include <condition_variable>
#include <mutex>
#include <tuple>

namespace zorv::net {
namespace {

constexpr int most_redirects = 10;
/// A longer wait is no pause but an outage, which the caller hears of as the failure it is.
constexpr std::chrono::seconds longest_wait = std::chrono::minutes{5};
/// Bounds the waits of one request, should a server keep asking for them.
constexpr int most_waits = 20;

Url web_address(std::optional<Url> parsed, std::string_view text) {
    if (!parsed)
        fail("Not a valid http or https address: '{}'", text);
    return *std::move(parsed);
}

std::optional<std::string> redirect_location(const Transfer& transfer) {
    const int status = transfer.status();
    const bool redirects = (status >= 301 && status <= 303) || status == 307 || status == 308;
    return redirects ? transfer.header("Location") : std::nullopt;
}

std::optional<std::chrono::seconds> whole_seconds(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    const auto digits = trim(*text);
    std::uint32_t seconds = 0;
    const auto* end = digits.data() + digits.size();
    const auto [last, problem] = std::from_chars(digits.data(), end, seconds);
    if (digits.empty() || problem != std::errc{} || last != end)
        return std::nullopt;
    return std::chrono::seconds{seconds};
}

/// Cancellable: a stop ends it at once.
void sleep_for(std::chrono::seconds wait, const std::stop_token& stop) {
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock{mutex};
    woken.wait_for(lock, stop, wait, [] { return false; });
    throw_if_cancelled(stop);
}

void remove_header(Request& request, std::string_view name) {
    std::erase_if(request.headers,
                  [&](const Header& header) { return equals_ignoring_ascii_case(header.name, name); });
}

/// One hop on an open network could otherwise swap what an encrypted address promised. A plain `http`
/// address that the configuration names is its author's choice, and stays allowed.
void refuse_downgrade(const Url& from, const Url& to) {
    if (from.scheme == "https" && to.scheme != "https")
        fail("Refused the redirect from {} to {}, which would leave HTTPS for an unencrypted address",
             from.text,
             to.text);
}

/// Takes from the request what must not follow a redirect to `next`.
void adapt_to_redirect(Request& request, const Transfer& redirect, const Url& next) {
    if (redirect.status() <= 303) {
        request.body.reset();
        remove_header(request, "Content-Type");
    }
    const Url& last = redirect.url();
    if (std::tie(last.scheme, last.host, last.port) != std::tie(next.scheme, next.host, next.port))
        remove_header(request, "Authorization");
}

} // namespace

Header bearer_authorization(std::string_view token) {
    return {"Authorization", fmt::format("Bearer {}", token)};
}

Request Request::post_form(std::string url, FormFields fields) {
    return {.url = std::move(url),
            .body = form_encode(fields),
            .headers = {{"Content-Type", "application/x-www-form-urlencoded"}}};
}

Request Request::post_json(std::string url, std::string json) {
    return {
        .url = std::move(url), .body = std::move(json), .headers = {{"Content-Type", "application/json"}}};
}

int Response::status() const {
    return transfer_->status();
}

bool Response::is_error() const {
    return status() >= 400 && status() <= 599;
}

void Response::require_success() const {
    if (!is_error())
        return;
    if (const auto wait = requested_wait(*this))
        fail("HTTP status {} for {}: the server takes no more requests for {} seconds",
             status(),
             transfer_->url().text,
             wait->count());
    fail("HTTP status {} for {}", status(), transfer_->url().text);
}

std::optional<std::string> Response::header(std::string_view name) const {
    return transfer_->header(name);
}

std::optional<std::uint64_t> Response::content_length() const {
    return transfer_->content_length();
}

std::string_view Response::next_chunk() {
    return transfer_->next_chunk();
}

std::string Response::read_body() {
    const auto announced = content_length();
    require_holdable(announced.value_or(0));
    std::string body;
    body.reserve(announced.value_or(0));
    for (auto chunk = next_chunk(); !chunk.empty(); chunk = next_chunk()) {
        require_holdable(body.size() + chunk.size());
        body += chunk;
    }
    return body;
}

void Response::require_holdable(std::uint64_t size) const {
    constexpr std::uint64_t mebibyte = 1024 * 1024;
    const auto most = transfer_->most_held();
    if (size > most)
        fail("The answer from {} is larger than {}, far more than any real one, and was refused",
             transfer_->url().text,
             most % mebibyte == 0 ? fmt::format("{} MiB", most / mebibyte) : fmt::format("{} bytes", most));
}

HttpClient::HttpClient(Timeouts timeouts, std::uint64_t most_held)
    : pool_{std::make_shared<TransferPool>(timeouts, most_held)} {}

std::uint64_t HttpClient::most_held() const {
    return pool_->most_held();
}

std::optional<std::chrono::seconds> requested_wait(const Response& response) {
    if (response.status() != 429)
        return std::nullopt;
    if (const auto wait = whole_seconds(response.header("Retry-After")))
        return wait;
    return whole_seconds(response.header("X-Ratelimit-Reset"));
}

HttpClient HttpClient::reporting_waits(WaitNotice notice) const {
    HttpClient copy = *this;
    copy.wait_notice_ = std::move(notice);
    return copy;
}

Response HttpClient::send(const Request& request, const std::stop_token& stop) const {
    for (int waits = 0;; ++waits) {
        auto response = send_once(request, stop);
        const auto wait = requested_wait(response);
        if (!wait || *wait > longest_wait || waits == most_waits)
            return response;
        // A wait of nothing would only ask again at once; a second is the least that a header says.
        const auto pause = std::max(*wait, std::chrono::seconds{1});
        if (wait_notice_)
            wait_notice_({Url::parse(request.url).value().host, pause});
        sleep_for(pause, stop);
    }
}

Response HttpClient::send_once(const Request& request, const std::stop_token& stop) const {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    Request hop = request;
    Url url = web_address(Url::parse(request.url), request.url);
    for (int redirects = 0; redirects <= most_redirects; ++redirects) {
        if (request.check_address)
            request.check_address(url);
        if (request.time_limit)
            hop.time_limit = *request.time_limit - floor<milliseconds>(steady_clock::now() - start);

        auto transfer = std::make_shared<Transfer>(pool_, url, hop, stop);
        transfer->await_head();
        const auto location = redirect_location(*transfer);
        if (!location)
            return Response{std::move(transfer)};
        url = web_address(url.resolve(*location), *location);
        refuse_downgrade(transfer->url(), url);
        adapt_to_redirect(hop, *transfer, url);
    }
    fail("Too many redirects from {}", request.url);
}

} // namespace zorv::net
