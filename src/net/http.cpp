#include "net/http.h"

#include "base/error.h"
#include "base/gathered_bytes.h"
#include "base/json/value.h"
#include "base/text.h"
#include "common/output.h"
#include "common/translation.h"
#include "net/known_services.h"
#include "net/rate_limit.h"
#include "net/refusal_words.h"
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
/// Refusals that ask again for the wait just waited out, after which the limit is taken to last.
constexpr int most_unlifted = 2;
/// A server error that asks for a longer pause is an outage, not a hiccup.
constexpr milliseconds longest_hiccup = minutes{1};
/// What is read of a refusal's body for the wait that its text names.
constexpr std::size_t most_read_ahead = 16 * 1024;

/// A refusal's body that is told in its failure: a sentence or two, not a page.
constexpr std::size_t most_refusal_words = 300;

/// What a refusal's short body says: the message of a JSON refusal, as services name it, or its plain text.
std::string short_body_words(std::string_view body) {
    const auto text = trim(body);
    if (text.empty() || text.size() > 4 * most_refusal_words || is_web_page(text))
        return {};
    std::string words;
    try {
        const auto refusal = json::parse(text);
        for (const auto* key : {"errorMessage", "error_description", "description", "message", "error"})
            if (const auto* found = refusal.find(key); found && found->as<std::string>()) {
                words = *found->as<std::string>();
                break;
            }
    } catch (const Error&) {
        words = text;
    }
    // One line of printable text; anything else is no message meant to be read.
    std::ranges::replace_if(
        words, [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    if (std::ranges::any_of(words, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return {};
    words = std::string{trim(words)};
    return words.size() > most_refusal_words ? std::string{} : words;
}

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

/// How the answers of `service`, or of none, speak of their limit.
const LimitWords& limit_words_of(const Service* service) {
    return service ? service->limit_words : undeclared_limit_words;
}

LimitReading limit_of(const Response& response, std::string_view read_ahead, const Service* service) {
    return read_limit({.host = response.url().host,
                       .status = response.status(),
                       .header = [&](std::string_view name) { return response.header(name); },
                       .header_values = [&](std::string_view name) { return response.header_values(name); },
                       .body = read_ahead,
                       .words = limit_words_of(service)});
}

/// Who takes no requests, in the words of a refusal: the service's name, else its host.
std::string who(const Service* service, std::string_view host) {
    return service && !service->name.empty() ? service->name : std::string{host};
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

/// A limit that is spent until a time, in the words of the service that set it.
std::string spent_text(const LimitReading& limit, std::string_view host, const Service* service,
                       const std::optional<std::string>& again) {
    const auto name = service && !service->limit_name.empty()
                          ? service->limit_name
                          : fmt::format("the limit of requests of {}", host);
    if (again)
        return fmt::format("{} is spent; it can be asked again from {}", name, *again);
    if (limit.wait && *limit.wait < minutes{1})
        return fmt::format("{} is spent for {} seconds", name, seconds_text(*limit.wait));
    return fmt::format("{} is spent; it cannot be asked again for more than {} years",
                       name,
                       floor<days>(longest_readable_wait).count() / 365);
}

/// Why a refusal for the server's limit is handed to the caller instead of being waited out. A wait of a
/// minute or more names the time from which the host may be asked again, as the server put it.
std::string refusal_text(const LimitReading& limit, std::string_view host, const Service* service,
                         milliseconds waited, bool is_over_bound) {
    const auto again =
        limit.wait_ends && limit.wait >= minutes{1} ? minute_after(*limit.wait_ends) : std::nullopt;
    const auto far_off =
        fmt::format("for more than {} years", floor<days>(longest_readable_wait).count() / 365);
    if (limit.spent_until && limit.wait)
        return spent_text(limit, host, service, again);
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

/// From when a host that asked for the wait of `limit` may be asked again, as a player reads it: the minute
/// after a wait of a minute or more, the second after a shorter one. Nothing where no calendar holds it.
std::optional<std::string> again_text(const LimitReading& limit) {
    if (!limit.wait_ends || !limit.wait || *limit.wait == milliseconds{0})
        return std::nullopt;
    return *limit.wait >= minutes{1} ? minute_after(*limit.wait_ends) : clock_text(*limit.wait_ends);
}

/// A refusal for the server's limit that the launcher does not wait out, for the player: who takes no more
/// requests, or whose named limit is spent, and from when to try again.
std::string waiting_words(const LimitReading& limit, std::string_view host, const Service* service) {
    const auto again = again_text(limit);
    if (limit.spent_until && service && !service->limit_name.empty())
        return spent_limit_sentence(service->limit_name, again);
    return limit_sentence(who(service, host), again);
}

/// An answer from `host` that is a web page, most often a network's sign-in page, for the player.
std::string web_page_words(std::string_view host) {
    return fmt::format(
        "{} answered with a web page instead of the data that the launcher asked for: perhaps the sign-in "
        "page of the network that this computer is on. Sign in to that network, then try again",
        host);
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
    if (!gave_up_.empty()) {
        auto refusal = fmt::format("HTTP status {} for {}: {}", status(), url().text, gave_up_);
        auto failure = is_lasting_refusal_ ? Error::lasting(std::move(refusal)) : Error{std::move(refusal)};
        throw gave_up_for_player_.empty() ? failure : failure.under_for_player(gave_up_for_player_);
    }
    // The server's own failure, which nothing the player does mends but waiting: in its service's name, or
    // else its host's.
    if (status() >= 500)
        throw Error{fmt::format("HTTP status {} for {}", status(), url().text)}.under_for_player(
            failure_sentence(who(service_.get(), url().host), status()));
    const Error raw{refusal_words_.empty()
                        ? fmt::format("HTTP status {} for {}", status(), url().text)
                        : fmt::format("HTTP status {} for {}: {}", status(), url().text, refusal_words_)};
    // What the service said stays beneath, for whoever mends it.
    if (service_ && !service_->refusal_advice.empty())
        throw raw.under_for_player(
            refusal_sentence(who(service_.get(), url().host), status(), service_->refusal_advice));
    // A client that words its refusals itself names its service; an address of no service's, such as a
    // game file's or a loader's library, is told in its host's name.
    if (!service_)
        throw raw.under_for_player(refusal_sentence(url().host, status(), refusal_advice_to_update));
    throw raw;
}

bool is_web_page(std::string_view body, std::optional<std::string_view> content_type) {
    if (content_type) {
        const auto type = to_ascii_lower(trim(*content_type));
        if (type.starts_with("text/html") || type.starts_with("application/xhtml"))
            return true;
    }
    auto text = trim(body);
    if (text.starts_with("\xEF\xBB\xBF"))
        text = trim(text.substr(3));
    // No JSON starts so, and every page does.
    return text.starts_with('<');
}

Error unreadable_answer(const Error& failure, std::string_view host, std::string_view body,
                        std::optional<std::string_view> content_type, std::string_view service_words) {
    if (failure.is_cancellation())
        return failure;
    // Data of another shape, or cut short: the service's to mend, unless the reader explained it already.
    if (!is_web_page(body, content_type)) {
        if (!service_words.empty())
            return failure.under_for_player(std::string{service_words});
        return failure.has_player_sentence()
                   ? failure
                   : failure.under_for_player(fmt::format(
                         "{} sent an answer that the launcher cannot read. Try again later", host));
    }
    // The network's page is what the player mends, so its sentence is the innermost.
    const auto page = failure.under_for_player(web_page_words(host));
    return service_words.empty() ? page : page.under_for_player(std::string{service_words});
}

Error mismatched_file(std::string failure, std::string_view url, std::string_view bytes,
                      std::optional<std::string_view> content_type) {
    const auto parsed = Url::parse(url);
    const std::string host = parsed ? parsed->host : std::string{url};
    // Why the check failed stands beneath the check's own words.
    return Error::for_player(
               is_web_page(bytes, content_type)
                   ? web_page_words(host)
                   : fmt::format("{} sent a file that does not match its digest. Try again later", host))
        .under(std::move(failure));
}

std::optional<std::string> Response::header(std::string_view name) const {
    return transfer_->header(name);
}

std::vector<std::string> Response::header_values(std::string_view name) const {
    return transfer_->header_values(name);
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

void Response::stream_body(std::uint64_t most, const std::function<void(std::string_view piece)>& sink) {
    if (content_length() > most)
        refuse_as_too_large(transfer_->url().text, most);
    std::uint64_t received = 0;
    for (auto chunk = next_chunk(); !chunk.empty(); chunk = next_chunk()) {
        if ((received += chunk.size()) > most)
            refuse_as_too_large(transfer_->url().text, most);
        sink(chunk);
    }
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

std::string seconds_text(milliseconds wait) {
    if (wait >= seconds{10} || wait.count() % 1000 == 0)
        return std::to_string(ceil<seconds>(wait).count());
    auto text = fmt::format("{:.2f}", duration<double>{wait}.count());
    while (text.ends_with('0'))
        text.pop_back();
    if (text.ends_with('.'))
        text.pop_back();
    return text;
}

std::string clock_text(system_clock::time_point time) {
    const auto second = floor<seconds>(time);
    return fmt::format("{:%H:%M:%S} UTC", second);
}

WaitNotice showing_waits(LauncherOutput& output) {
    return [&output](const RateLimitWait& wait) {
        if (!wait.words.empty())
            return output.show(TextKind::Warning, wait.words);
        output.show(TextKind::Warning,
                    fmt::format("{} (until {})",
                                output.text(msg::WaitingForRateLimit,
                                            ph::host = wait.host,
                                            ph::seconds = seconds_text(wait.wait)),
                                clock_text(ceil<seconds>(wait.until))));
    };
}

HttpClient::HttpClient(Timeouts timeouts, std::uint64_t most_held)
    : pool_{std::make_shared<TransferPool>(timeouts, most_held)} {}

void HttpClient::read_authorities_ahead() const {
    pool_->trust().read_ahead();
}

void HttpClient::leave_connections_at_end() const {
#ifndef ZORV_SANITIZED
    pool_->leave_connections_at_end();
#endif
}

std::uint64_t HttpClient::most_held() const {
    return pool_->most_held();
}

const Timeouts& HttpClient::timeouts() const {
    return pool_->timeouts();
}

std::optional<milliseconds> requested_wait(const Response& response) {
    const auto limit = limit_of(response, response.read_ahead_, response.service_.get());
    return limit.refuses ? limit.wait : std::nullopt;
}

bool names_wait_that_is_over(const Response& response) {
    const auto limit = limit_of(response, response.read_ahead_, response.service_.get());
    return (limit.refuses || response.status() == 503) && limit.is_wait_over;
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

HttpClient HttpClient::reporting_waits_unless_told(WaitNotice notice) const {
    return wait_notice_ ? *this : reporting_waits(std::move(notice));
}

void HttpClient::tell_of_wait(const RateLimitWait& wait) const {
    if (wait_notice_)
        wait_notice_(wait);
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

HttpClient HttpClient::for_service(Service service) const {
    HttpClient copy = *this;
    auto services = services_ ? *services_ : std::vector<std::shared_ptr<const Service>>{};
    services.insert(services.begin(), std::make_shared<const Service>(std::move(service)));
    copy.services_ = std::make_shared<const std::vector<std::shared_ptr<const Service>>>(std::move(services));
    return copy;
}

std::shared_ptr<const Service> HttpClient::service_of(std::string_view host) const {
    // A service that names its hosts is theirs; after it, one that is known by its hosts, whichever client
    // asked; and only then the service that the client was told answers all of its requests.
    std::shared_ptr<const Service> of_all;
    if (services_)
        for (const auto& service : *services_) {
            if (!service->answers_from)
                of_all = of_all ? of_all : service;
            else if (service->answers_from(host))
                return service;
        }
    if (auto known = known_service_of(host))
        return known;
    return of_all;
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
    const auto pause_for = [&](milliseconds pause, const std::string& waited_for, bool is_told) {
        if (is_told && wait_notice_)
            wait_notice_({waited_for, pause, system_clock::now() + pause});
        waited += pause;
        sleep_for(pause, stop);
    };
    // A host that said its limit is spent is given the time it named before it is asked again, or, where the
    // request cannot wait so long, is sent nothing.
    const auto await_turn = [&](const std::string& asked) {
        const auto turn = host_limits.claim_turn(asked);
        if (turn.wait <= steady_clock::duration{})
            return;
        const auto wait = ceil<milliseconds>(turn.wait);
        const auto& refusal = turn.refusal;
        if (!refusal.is_unlifted && may_wait(wait))
            return pause_for(wait, asked, true);
        const auto failure = Error::lasting(
            !refusal.text.empty() ? refusal.text
                                  : fmt::format("{} takes no more requests for {} seconds, longer "
                                                "than the launcher waits for it here",
                                                asked,
                                                seconds_text(wait)));
        // The host's own refusal is the cause, and the player hears whose and from when.
        const LimitReading held{.wait = wait, .wait_ends = ceil<seconds>(system_clock::now() + wait)};
        throw failure.under_for_player(!refusal.for_player.empty()
                                           ? refusal.for_player
                                           : waiting_words(held, asked, service_of(asked).get()));
    };
    // A redirect to another host is held as that host is.
    const auto await_hop = [&](const Url& hop) {
        if (hop.host != host)
            await_turn(hop.host);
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
    // the words of the refusal. A refusal that asks for no wait holds nothing, and may be asked again. A
    // limit that did not lift after its waits is not waited for again: whatever asks before its time fails.
    const auto give_up =
        [&](Response& response, const LimitReading& limit, bool is_over_bound, bool is_unlifted = false) {
            const auto* service = response.service_.get();
            const auto& answered = response.url().host;
            const auto again = again_text(limit);
            response.gave_up_ = refusal_text(limit, answered, service, waited, is_over_bound);
            if (is_unlifted)
                response.gave_up_for_player_ = unlifted_limit_sentence(who(service, answered), again);
            else if (response.status() >= 500)
                // A server error is the service's, whatever wait it asks for.
                response.gave_up_for_player_ =
                    failure_sentence(who(service, answered), response.status(), again);
            else if ((limit.wait && *limit.wait > milliseconds{0}) || !service ||
                     !service->refusal_advice.empty())
                // A refusal that asks for no wait is left to a client that words its own refusals, such as
                // one that asks a busy service again after pauses of its own.
                response.gave_up_for_player_ = waiting_words(limit, answered, service);
            response.is_lasting_refusal_ = limit.wait && *limit.wait > milliseconds{0};
            if (response.is_lasting_refusal_)
                hold(response,
                     steady_clock::now() + *limit.wait,
                     steady_clock::duration{},
                     std::optional<steady_clock::time_point>{},
                     HostRefusal{fmt::format("HTTP status {} for {}: {}",
                                             response.status(),
                                             response.url().text,
                                             response.gave_up_),
                                 response.gave_up_for_player_,
                                 is_unlifted});
        };

    int hiccups = 0;
    bool has_waited_its_turn = false;
    // The wait last taken for a refusal, and how many refusals since asked for as long again: a limit that
    // does not lift is an outage, not a pause.
    std::optional<milliseconds> last_pause;
    int unlifted = 0;
    for (int waits = 0;; ++waits) {
        if (!has_waited_its_turn)
            await_turn(host);
        has_waited_its_turn = false;

        std::optional<Response> response;
        std::optional<Error> closed;
        // Each try has what is left of the request's time, so that its waits and tries together keep to it.
        Request attempt = request;
        attempt.time_limit = time_left();
        try {
            response = send_once(attempt, stop, await_hop);
            response->service_ = service_of(response->url().host);
        } catch (const Hiccup& hiccup) {
            closed = hiccup.failure;
        }
        if (closed || is_hiccup(response->status())) {
            const bool may_retry = hiccup_retries_ && !request.body && ++hiccups < hiccup_retries_->tries;
            const auto backoff = may_retry ? hiccup_retries_->pause * (1 << (hiccups - 1)) : milliseconds{0};
            const auto limit = response ? limit_of(*response, "", response->service_.get()) : LimitReading{};
            const auto pause = std::max(backoff, limit.wait.value_or(milliseconds{0}));
            if (!may_retry || pause > longest_hiccup || !may_wait(pause)) {
                if (closed)
                    throw *closed;
                // A client that asks again after a hiccup would have waited for a shorter one.
                if (limit.wait && (*limit.wait > longest_hiccup || may_retry))
                    give_up(*response, limit, true);
                return *std::move(response);
            }
            // The server's own wait is told; the client's short pauses between tries are not.
            pause_for(pause, response ? response->url().host : host, limit.wait && *limit.wait >= backoff);
            continue;
        }

        if (response->status() == 429 || response->status() == 403)
            response->read_ahead(most_read_ahead);
        else if (response->status() >= 400 && response->status() <= 499)
            // A body that fails to arrive fails again where the caller reads it.
            ignore_failure("the refusal is told by its status",
                           [&] { response->read_ahead(most_read_ahead); });
        if (response->is_error() && response->read_ahead_.size() < most_read_ahead)
            response->refusal_words_ = short_body_words(response->read_ahead_);
        const auto* service = response->service_.get();
        const auto kind = limit_words_of(service).reset_kind;
        const auto limit = limit_of(*response, response->read_ahead_, service);
        const auto hold_until = [&](milliseconds wait, const HostRefusal& refusal) {
            const auto now = steady_clock::now();
            hold(*response,
                 now + wait,
                 steady_clock::duration{kind == ResetKind::BucketSeconds ? wait : milliseconds{0}},
                 std::optional<steady_clock::time_point>{now + std::max(wait, limit.window.value_or(wait))},
                 refusal);
        };
        if (!limit.refuses) {
            // A spent limit holds its host until its reset, however far off, and says so to whatever asks
            // it meanwhile and cannot wait so long.
            if (limit.wait) {
                const auto& answered = response->url().host;
                const auto why = refusal_text(limit, answered, service, waited, true);
                hold_until(
                    *limit.wait,
                    {limit.spent_until
                         ? why
                         : fmt::format("{} said that its limit of requests is spent: {}", answered, why),
                     waiting_words(limit, answered, service)});
            }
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
        unlifted = last_pause && pause >= *last_pause ? unlifted + 1 : 0;
        if (unlifted == most_unlifted) {
            give_up(*response, limit, false, true);
            return *std::move(response);
        }
        if (!may_wait(pause)) {
            give_up(*response, limit, true);
            return *std::move(response);
        }
        hold_until(pause, {});
        pause_for(pause, response->url().host, true);
        last_pause = pause;
        has_waited_its_turn = true;
    }
}

Response HttpClient::send_once(const Request& request, const std::stop_token& stop,
                               const std::function<void(const Url&)>& await_hop) const {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    Request hop = request;
    Url url = web_address(Url::parse(request.url), request.url);
    std::string last_redirecting;
    for (int redirects = 0; redirects <= most_redirects; ++redirects) {
        if (request.check_address)
            request.check_address(url);
        if (redirects > 0)
            await_hop(url);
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
        // Where a server sends the launcher is that server's doing, which the player hears of as such.
        last_redirecting = transfer->url().host;
        with_player_context(fmt::format("{} sent the launcher on to an address that it does not follow. Try "
                                        "again later",
                                        transfer->url().host),
                            [&] {
                                url = web_address(url.resolve(*location), *location);
                                refuse_downgrade(transfer->url(), url);
                            });
        adapt_to_redirect(hop, *transfer, url);
    }
    throw Error::lasting(fmt::format("Too many redirects from {}", request.url))
        .under_for_player(fmt::format(
            "{} sent the launcher from one address on to the next more than {} times. Try again later",
            last_redirecting,
            most_redirects));
}

} // namespace zorv::net
