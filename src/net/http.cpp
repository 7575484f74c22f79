#include "net/http.h"

#include "base/error.h"
#include "base/gathered_bytes.h"
#include "base/text.h"
#include "net/rate_limit.h"
#include "net/transfer.h"

#include <fmt/chrono.h>

#include <condition_variable>
#include <mutex>
#include <tuple>

namespace zorv::net {
namespace {

using namespace std::chrono;

constexpr int most_redirects = 10;
/// A longer wait is no pause but an outage, which the caller hears of as the failure it is. The waits of one
/// request stay within it in all.
constexpr milliseconds longest_wait = minutes{5};
/// Bounds the waits of one request, should a server keep asking for short ones.
constexpr int most_waits = 20;
/// A server error that asks for a longer pause is an outage, not a hiccup.
constexpr milliseconds longest_hiccup = minutes{1};
/// What is read of a refusal's body for the wait that its text names.
constexpr std::size_t most_read_ahead = 16 * 1024;

/// A connection that closed before any answer, which `send` may try again.
struct Hiccup {
    Error failure;
};

/// Asked again, an address would be refused again.
Url web_address(std::optional<Url> parsed, std::string_view text) {
    if (!parsed)
        throw Error::lasting(fmt::format("Not a valid http or https address: '{}'", text));
    return *std::move(parsed);
}

std::optional<std::string> redirect_location(const Transfer& transfer) {
    const int status = transfer.status();
    const bool redirects = (status >= 301 && status <= 303) || status == 307 || status == 308;
    return redirects ? transfer.header("Location") : std::nullopt;
}

/// Cancellable: a stop ends it at once.
void sleep_for(milliseconds wait, const std::stop_token& stop) {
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
/// address that the configuration names is its author's choice, and stays allowed. Asking again would be
/// refused again, so work that retries gives up on it at once.
void refuse_downgrade(const Url& from, const Url& to) {
    if (from.scheme == "https" && to.scheme != "https")
        throw Error::lasting(fmt::format(
            "Refused the redirect from {} to {}, which would leave HTTPS for an unencrypted address",
            from.text,
            to.text));
}

bool is_hiccup(int status) {
    return status >= 500 && status <= 599 && status != 501;
}

LimitReading limit_of(const Response& response, std::string_view read_ahead, std::optional<ResetKind> kind) {
    return read_limit({.host = response.url().host,
                       .status = response.status(),
                       .header = [&](std::string_view name) { return response.header(name); },
                       .body = read_ahead,
                       .reset_kind = kind});
}

/// The minute after `time`, not the one that it falls in: asked then, the server would still refuse. Written
/// out here, since the system's calendar may end long before a server's dates do; nothing for a time past any
/// calendar's years.
std::optional<std::string> minute_after(sys_seconds time) {
    constexpr sys_days last_day = std::chrono::year{9999} / 12 / 31;
    const auto minute = ceil<minutes>(time);
    if (minute >= last_day)
        return std::nullopt;
    const auto day = floor<days>(minute);
    const year_month_day date{day};
    const hh_mm_ss clock{minute - day};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02} UTC",
                       static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()),
                       clock.hours().count(),
                       clock.minutes().count());
}

/// Why a refusal for the server's limit is handed to the caller instead of being waited out. A wait of a
/// minute or more names the time from which the host may be asked again, as the server put it.
std::string refusal_text(const LimitReading& limit, std::string_view host, milliseconds waited,
                         bool is_over_bound) {
    const auto again =
        limit.wait_ends && limit.wait >= minutes{1} ? minute_after(*limit.wait_ends) : std::nullopt;
    const auto far_off =
        fmt::format("for more than {} years", floor<days>(longest_readable_wait).count() / 365);
    if (limit.spent_until && limit.wait)
        return "GitHub's limit of requests without a sign-in is spent; " +
               (again ? "it can be asked again from " + *again : "it cannot be asked again " + far_off);
    if (!limit.wait || *limit.wait == milliseconds{0})
        return "the server takes no more requests for now";
    // A figure past those that are read is not the server's own, so its date stands instead.
    const bool is_clamped = *limit.wait >= longest_readable_wait;
    auto text = !is_clamped ? fmt::format("the server takes no more requests for {} seconds",
                                          seconds_text(*limit.wait))
                : again     ? "the server takes no more requests before " + *again
                            : "the server takes no more requests " + far_off;
    const auto from =
        again && !is_clamped ? fmt::format("; {} can be asked again from {}", host, *again) : std::string{};
    if (!is_over_bound)
        return text + from;
    if (waited == milliseconds{0})
        return text + ", longer than the launcher waits for it here" + from;
    return fmt::format(
        "{}, and the launcher gave up waiting for it after {} seconds{}", text, seconds_text(waited), from);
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

const Url& Response::url() const {
    return transfer_->url();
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
    // Asked again at once, the server would only refuse again.
    if (!gave_up_.empty())
        throw Error::lasting(fmt::format("HTTP status {} for {}: {}", status(), url().text, gave_up_));
    fail("HTTP status {} for {}", status(), url().text);
}

std::optional<std::string> Response::header(std::string_view name) const {
    return transfer_->header(name);
}

std::optional<std::uint64_t> Response::content_length() const {
    return transfer_->content_length();
}

std::string_view Response::next_chunk() {
    if (!read_ahead_.empty()) {
        chunk_ = std::exchange(read_ahead_, {});
        return chunk_;
    }
    return transfer_->next_chunk();
}

void Response::read_ahead(std::size_t most) {
    while (read_ahead_.size() < most) {
        const auto chunk = transfer_->next_chunk();
        if (chunk.empty())
            return;
        read_ahead_ += chunk;
    }
}

std::string Response::read_body(std::optional<std::uint64_t> bound) {
    const auto most = bound.value_or(most_document_size);
    const auto announced = content_length();
    require_holdable(announced.value_or(0), most);
    std::uint64_t received = 0;
    return gather_body(announced, [&](std::size_t size) { require_holdable(received += size, most); });
}

std::string Response::gather_body(std::optional<std::uint64_t> expected,
                                  const std::function<void(std::size_t size)>& check) {
    // A length that is known is held at once; one that is not is gathered within the bound.
    std::string body;
    GatheredBytes gathered;
    if (expected)
        body.reserve(*expected);
    for (auto chunk = next_chunk(); !chunk.empty(); chunk = next_chunk()) {
        check(chunk.size());
        if (expected)
            body += chunk;
        else
            gathered.append(chunk);
    }
    return expected ? body : std::move(gathered).take();
}

void Response::require_holdable(std::uint64_t size, std::optional<std::uint64_t> bound) const {
    const auto most = std::min(transfer_->most_held(), bound.value_or(transfer_->most_held()));
    if (size > most)
        refuse_as_too_large(transfer_->url().text, most);
}

std::string size_text(std::uint64_t bytes) {
    constexpr std::uint64_t mebibyte = 1024 * 1024;
    return bytes % mebibyte == 0 && bytes > 0 ? fmt::format("{} MiB", bytes / mebibyte)
                                              : fmt::format("{} bytes", bytes);
}

void refuse_as_too_large(std::string_view url, std::uint64_t most) {
    throw Error::lasting_for_player(
        fmt::format("The answer from {} is larger than {}, far more than any real one; it was refused and is "
                    "not tried again",
                    url,
                    size_text(most)));
}

HttpClient::HttpClient(Timeouts timeouts, std::uint64_t most_held)
    : pool_{std::make_shared<TransferPool>(timeouts, most_held)} {}

std::uint64_t HttpClient::most_held() const {
    return pool_->most_held();
}

const Timeouts& HttpClient::timeouts() const {
    return pool_->timeouts();
}

std::optional<milliseconds> requested_wait(const Response& response) {
    const auto limit = limit_of(response, response.read_ahead_, response.reset_kind_);
    return limit.refuses ? limit.wait : std::nullopt;
}

struct HttpClient::WaitBudget {
    bool take(milliseconds wait) {
        const MutexLock lock{mutex};
        if (wait > left)
            return false;
        left -= wait;
        return true;
    }

    Mutex mutex;
    milliseconds left ZORV_GUARDED_BY(mutex);
};

HttpClient HttpClient::reporting_waits(WaitNotice notice) const {
    HttpClient copy = *this;
    copy.wait_notice_ = std::move(notice);
    return copy;
}

HttpClient HttpClient::bounding_waits(milliseconds total) const {
    HttpClient copy = *this;
    copy.wait_budget_ = std::make_shared<WaitBudget>();
    const MutexLock lock{copy.wait_budget_->mutex};
    copy.wait_budget_->left = total;
    return copy;
}

HttpClient HttpClient::retrying_hiccups(HiccupRetries retries) const {
    HttpClient copy = *this;
    copy.hiccup_retries_ = retries;
    return copy;
}

HttpClient HttpClient::reading_resets_as(ResetKind kind) const {
    HttpClient copy = *this;
    copy.reset_kind_ = kind;
    return copy;
}

Response HttpClient::send(const Request& request, const std::stop_token& stop) const {
    const auto start = steady_clock::now();
    const auto url = Url::parse(request.url);
    const std::string host = url ? url->host : "";
    auto& host_limits = pool_->host_limits();
    milliseconds waited{0};
    // No request goes without a bound in time: one that names none is a document's.
    const auto time_limit = request.time_limit.value_or(timeouts().document);
    const auto time_left = [&] { return time_limit - floor<milliseconds>(steady_clock::now() - start); };
    // Whether a pause fits the request's own bounds and the operation's, which it is then taken from.
    const auto may_wait = [&](milliseconds pause) {
        const bool fits_request = waited + pause <= longest_wait && pause < time_left();
        return fits_request && (!wait_budget_ || wait_budget_->take(pause));
    };
    const auto pause_for = [&](milliseconds pause, bool is_limit) {
        if (is_limit && wait_notice_)
            wait_notice_({host, pause});
        waited += pause;
        sleep_for(pause, stop);
    };

    // Read by the host that answered, which a redirect may have made another than the one asked.
    const auto kind_of = [&](const Response& response) {
        return reset_kind_.value_or(reset_kind_of(response.url().host));
    };
    // A wait is the host's that answered; the one asked is held with it, since it would send the request
    // there again.
    const auto hold = [&](const Response& response, const auto&... arguments) {
        const auto& answered = response.url().host;
        host_limits.hold(answered, arguments...);
        if (answered != host)
            host_limits.hold(host, arguments...);
    };
    // A wait that is not waited, whatever bound it passed, holds the host until its time, so that nothing
    // more is sent to it before then, and whatever asks it meanwhile and cannot wait so long fails at once in
    // the words of the refusal.
    const auto give_up = [&](Response& response, const LimitReading& limit, bool is_over_bound) {
        response.gave_up_ = refusal_text(limit, response.url().host, waited, is_over_bound);
        if (limit.wait && *limit.wait > milliseconds{0})
            hold(response,
                 steady_clock::now() + *limit.wait,
                 steady_clock::duration{},
                 std::optional<steady_clock::time_point>{},
                 fmt::format(
                     "HTTP status {} for {}: {}", response.status(), response.url().text, response.gave_up_));
    };

    int hiccups = 0;
    bool has_waited_its_turn = false;
    for (int waits = 0;; ++waits) {
        // A host that said its limit is spent is given the time it named before it is asked again.
        if (auto turn = host_limits.claim_turn(host); !has_waited_its_turn && turn.wait > milliseconds{0}) {
            const auto wait = ceil<milliseconds>(turn.wait);
            if (may_wait(wait))
                pause_for(wait, true);
            else if (!turn.refusal.empty())
                throw Error::lasting(std::move(turn.refusal));
        }
        has_waited_its_turn = false;

        std::optional<Response> response;
        std::optional<Error> closed;
        // Each try has what is left of the request's time, so that its waits and tries together keep to it.
        Request attempt = request;
        attempt.time_limit = time_left();
        try {
            response = send_once(attempt, stop);
            response->reset_kind_ = reset_kind_;
        } catch (const Hiccup& hiccup) {
            closed = hiccup.failure;
        }
        if (closed || is_hiccup(response->status())) {
            const bool may_retry = hiccup_retries_ && !request.body && ++hiccups < hiccup_retries_->tries;
            const auto backoff = may_retry ? hiccup_retries_->pause * (1 << (hiccups - 1)) : milliseconds{0};
            const auto limit = response ? limit_of(*response, "", kind_of(*response)) : LimitReading{};
            const auto pause = std::max(backoff, limit.wait.value_or(milliseconds{0}));
            if (!may_retry || pause > longest_hiccup || !may_wait(pause)) {
                if (closed)
                    throw *closed;
                // A client that asks again after a hiccup would have waited for a shorter one.
                if (limit.wait && (*limit.wait > longest_hiccup || may_retry))
                    give_up(*response, limit, true);
                return *std::move(response);
            }
            pause_for(pause, false);
            continue;
        }

        if (response->status() == 429 || response->status() == 403)
            response->read_ahead(most_read_ahead);
        const auto kind = kind_of(*response);
        const auto limit = limit_of(*response, response->read_ahead_, kind);
        const auto hold_until = [&](milliseconds wait) {
            const auto now = steady_clock::now();
            hold(*response,
                 now + wait,
                 steady_clock::duration{kind == ResetKind::BucketSeconds ? wait : milliseconds{0}},
                 std::optional<steady_clock::time_point>{now + std::max(wait, limit.window.value_or(wait))},
                 std::string{});
        };
        if (!limit.refuses) {
            if (limit.wait)
                hold_until(*limit.wait);
            return *std::move(response);
        }
        // A refusal that asks for no wait at all would only be met again at once.
        if (!limit.wait || *limit.wait == milliseconds{0} || *limit.wait > longest_wait ||
            waits == most_waits) {
            give_up(*response, limit, limit.wait && *limit.wait > longest_wait);
            return *std::move(response);
        }
        // A wait of nothing would only ask again at once; a second is the least that a header says.
        const auto pause =
            limit.wait->count() % 1000 == 0 ? std::max(*limit.wait, milliseconds{seconds{1}}) : *limit.wait;
        if (!may_wait(pause)) {
            give_up(*response, limit, true);
            return *std::move(response);
        }
        hold_until(pause);
        pause_for(pause, true);
        has_waited_its_turn = true;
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
        try {
            transfer->await_head();
        } catch (const std::exception&) {
            if (transfer->was_closed_unanswered())
                throw Hiccup{Error::current()};
            throw;
        }
        const auto location = redirect_location(*transfer);
        if (!location)
            return Response{std::move(transfer)};
        url = web_address(url.resolve(*location), *location);
        refuse_downgrade(transfer->url(), url);
        adapt_to_redirect(hop, *transfer, url);
    }
    throw Error::lasting(fmt::format("Too many redirects from {}", request.url));
}

} // namespace zorv::net
