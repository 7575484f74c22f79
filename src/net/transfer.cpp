#include "net/transfer.h"

#include "base/error.h"
#include "base/text.h"

#include <openssl/x509_vfy.h>

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace zorv::net {
namespace {

/// How far a fast server may get ahead of the reader before the transfer is paused.
constexpr std::size_t most_buffered = 64 * 1024;

void check(CURLMcode code) {
    if (code != CURLM_OK)
        throw Error{curl_multi_strerror(code)};
}

/// The failures that mean that no answer could be had at all, which curl words for those who know networks.
bool is_unreachable(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
#if LIBCURL_VERSION_NUM >= 0x074900
    case CURLE_PROXY:
#endif
        return true;
    default: return false;
    }
}

/// Whether a failure after the head is the connection's, which broke off the answer partway.
bool is_broken_off(CURLcode code) {
    switch (code) {
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return true;
    default: return false;
    }
}

/// Why a certificate did not pass, as far as what the player can do about it differs.
enum class CertificateFault { Clock, OtherHost, UnknownAuthority, Other };

/// OpenSSL gives its reason as a number; other TLS libraries, and curl for a name that does not match, only
/// in words.
CertificateFault certificate_fault(long verify_result, std::string_view curl_words) {
    switch (verify_result) {
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID: return CertificateFault::Clock;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH: return CertificateFault::OtherHost;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_CERT_UNTRUSTED: return CertificateFault::UnknownAuthority;
    default: break;
    }
    const auto words = to_ascii_lower(curl_words);
    const auto says = [&](std::initializer_list<std::string_view> phrases) {
        return std::ranges::any_of(phrases, [&](std::string_view phrase) { return contains(words, phrase); });
    };
    if (says({"does not match target host",
              "no alternative certificate subject name matches",
              "sec_e_wrong_principal",
              "cert_e_cn_no_match"}))
        return CertificateFault::OtherHost;
    if (says({"expired", "not yet valid", "validity period"}))
        return CertificateFault::Clock;
    if (says({"self-signed",
              "self signed",
              "issuer certificate",
              "issuer is unknown",
              "untrusted_root",
              "untrustedroot",
              "not trusted"}))
        return CertificateFault::UnknownAuthority;
    return CertificateFault::Other;
}

/// What the player can do about a certificate of `host` that did not pass, most often a network's doing or
/// the clock's.
std::string certificate_words(CertificateFault fault, std::string_view host) {
    switch (fault) {
    case CertificateFault::Clock:
        // A wrong clock makes every certificate look expired or not yet valid.
        return fmt::format("The launcher could not verify the certificate of {}, so it sent nothing there. "
                           "Check that this computer's date and time are right, then try again",
                           host);
    case CertificateFault::OtherHost:
        return fmt::format(
            "The certificate that {0} showed is for another host, so the launcher sent nothing there. Most "
            "often a network or a program between this computer and {0}, such as a proxy, a filter or "
            "security software, answers in its place: try another network, or ask whoever runs this one, "
            "then try again",
            host);
    case CertificateFault::UnknownAuthority:
        return fmt::format(
            "The certificate that {0} showed is vouched for by no authority that this computer trusts, so "
            "the launcher sent nothing there. Most often a network or a program between this computer and "
            "{0}, such as a proxy, a filter or security software, shows one of its own: try another network, "
            "or have this computer trust that program's authority, then try again",
            host);
    case CertificateFault::Other: break;
    }
    return fmt::format(
        "The launcher could not verify the certificate of {0}, so it sent nothing there. Check that this "
        "computer's date and time are right, and that no network or program between this computer and {0} "
        "answers in its place, then try again",
        host);
}

/// A server that stopped answering, in words for the player above the figures.
std::string hang_words(std::string_view host) {
    return fmt::format("{} stopped answering. Try again later, or check this computer's connection", host);
}

} // namespace

Transfer::Transfer(std::shared_ptr<TransferPool> pool, Url url, const Request& request, std::stop_token stop)
    : pool_{std::move(pool)}, channel_{pool_->take(url)}, url_{std::move(url)}, stop_{std::move(stop)} {
    curl_easy_setopt(handle(), CURLOPT_URL, url_.text.c_str());
    curl_easy_setopt(handle(), CURLOPT_ERRORBUFFER, error_text_.data());
    curl_easy_setopt(handle(), CURLOPT_HEADERFUNCTION, on_head_line);
    curl_easy_setopt(handle(), CURLOPT_HEADERDATA, this);
    curl_easy_setopt(handle(), CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(handle(), CURLOPT_WRITEDATA, this);
    set_headers(request.headers);
    // The channel keeps the options of its request before, so each of these is set either way.
    if (request.body) {
        curl_easy_setopt(
            handle(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
        curl_easy_setopt(handle(), CURLOPT_COPYPOSTFIELDS, request.body->c_str());
    } else {
        curl_easy_setopt(handle(), CURLOPT_HTTPGET, 1L);
    }
    time_limit_ = request.time_limit;
    curl_easy_setopt(
        handle(), CURLOPT_TIMEOUT_MS, request.time_limit ? curl_milliseconds(*request.time_limit) : 0L);
    check(curl_multi_add_handle(channel_.multi.get(), handle()));
}

Transfer::~Transfer() {
    curl_multi_remove_handle(channel_.multi.get(), handle());
    pool_->give_back(std::move(channel_));
}

void Transfer::set_headers(const std::vector<Header>& headers) {
    const auto append = [this](const std::string& line) {
        headers_.reset(curl_slist_append(headers_.release(), line.c_str()));
    };
    for (const auto& [name, value] : headers) {
        if (value.find_first_of("\r\n") != std::string::npos)
            fail("Invalid value for the header {}", name);
        append(fmt::format("{}: {}", name, value));
    }
    // Keeps curl from adding these two to a POST by itself.
    append("Content-Type:");
    append("Expect:");
    curl_easy_setopt(handle(), CURLOPT_HTTPHEADER, headers_.get());
}

void Transfer::await_head() {
    advance_until([this] { return has_head_; });
}

std::string_view Transfer::next_chunk() {
    if (std::exchange(chunk_was_taken_, true))
        chunk_.clear();
    if (chunk_.empty() && std::exchange(is_paused_, false))
        curl_easy_pause(handle(), CURLPAUSE_CONT);
    advance_until([this] { return !chunk_.empty(); });
    return chunk_;
}

void Transfer::advance_until(const std::function<bool()>& has_enough) {
    const std::stop_callback wake{stop_, [this] { curl_multi_wakeup(channel_.multi.get()); }};
    const auto is_over = [&] {
        throw_if_cancelled(stop_);
        return has_enough() || outcome_.has_value();
    };
    using namespace std::chrono;
    // Only the time spent waiting counts, so that a reader that takes its time does not blame the server.
    while (!is_over()) {
        const auto began = steady_clock::now();
        perform();
        if (!is_over()) {
            const auto patience = ceil<milliseconds>(pool_->timeouts().stall - waited_).count();
            check(curl_multi_poll(
                channel_.multi.get(),
                nullptr,
                0,
                static_cast<int>(std::clamp<std::int64_t>(patience, 0, std::numeric_limits<int>::max())),
                nullptr));
        }
        check_pace(steady_clock::now() - began);
    }
    if (has_enough() || outcome_ == CURLE_OK)
        return;
    // Before the head, it may be the bound on connecting instead; curl's own clock may end a little early.
    if (const auto took = steady_clock::now() - started_;
        outcome_ == CURLE_OPERATION_TIMEDOUT && time_limit_ && (has_head_ || took >= *time_limit_ * 9 / 10)) {
        const auto span = std::max(duration<double>{took}.count(), 0.001);
        // Asked again, it would take as long again.
        throw Error::lasting(
            fmt::format("The transfer from {} took more than the {} seconds that the launcher "
                        "gives it, and timed out: {} bytes arrived, at {:.0f} bytes a second",
                        url_.host,
                        seconds_text(*time_limit_),
                        received_,
                        static_cast<double>(received_) / span))
            .under_for_player(hang_words(url_.host));
    }
    const Error failure{error_text_.front() != '\0' ? error_text_.data() : curl_easy_strerror(*outcome_)};
    if (*outcome_ == CURLE_PEER_FAILED_VERIFICATION) {
        long verify_result = X509_V_OK;
        curl_easy_getinfo(handle(), CURLINFO_SSL_VERIFYRESULT, &verify_result);
        throw failure.under_for_player(
            certificate_words(certificate_fault(verify_result, failure.message()), url_.host));
    }
    if (!has_head_ && is_unreachable(*outcome_))
        throw failure.under_for_player(
            fmt::format("The launcher could not reach {}; check the connection", url_.host));
    if (has_head_ && is_broken_off(*outcome_))
        throw failure.under_for_player(fmt::format(
            "The connection to {} broke off during its answer. Try again later, or check this computer's "
            "connection",
            url_.host));
    // Anything else, such as a reply that breaks the protocol or a certificate store that cannot be read,
    // in curl's words beneath.
    throw failure.under_for_player(fmt::format(
        "The transfer from {} failed. Try again later, or check this computer's connection", url_.host));
}

void Transfer::check_pace(std::chrono::steady_clock::duration waited) {
    using namespace std::chrono;
    const auto stall = pool_->timeouts().stall;
    waited_ += waited;
    if (waited_ < stall || outcome_)
        return;
    const auto least =
        static_cast<std::uint64_t>(pool_->timeouts().slowest * duration<double>{stall}.count());
    if (arrived_ < std::max<std::uint64_t>(least, 1)) {
        const auto span = duration<double>{stall}.count();
        throw Error::lasting(
            arrived_ == 0
                ? fmt::format(
                      "The server {} stopped answering: nothing arrived for {} seconds", url_.host, span)
                : fmt::format("The server {} stopped answering: only {} bytes arrived in {} seconds",
                              url_.host,
                              arrived_,
                              span))
            .under_for_player(hang_words(url_.host));
    }
    waited_ = {};
    arrived_ = 0;
}

void Transfer::perform() {
    int count = 0;
    check(curl_multi_perform(channel_.multi.get(), &count));
    if (const CURLMsg* done = curl_multi_info_read(channel_.multi.get(), &count))
        outcome_ = done->data.result;
}

std::size_t Transfer::on_head_line(char* line, std::size_t /*size*/, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    transfer.arrived_ += count;
    const std::string_view text{line, count};
    // An informational head is followed by the real one.
    if ((text == "\r\n" || text == "\n") && transfer.status() >= 200)
        transfer.has_head_ = true;
    return count;
}

std::size_t Transfer::on_body(char* bytes, std::size_t /*size*/, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    auto& chunk = transfer.chunk_;
    // Never past the bound, so that the buffer never grows to twice its size.
    if (!chunk.empty() && chunk.size() + count > most_buffered) {
        transfer.is_paused_ = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (const auto needed = chunk.size() + count; chunk.capacity() < needed)
        chunk.reserve(std::max(needed, transfer.room_wanted(needed)));
    chunk.append(bytes, count);
    transfer.arrived_ += count;
    transfer.received_ += count;
    return count;
}

std::size_t Transfer::room_wanted(std::size_t needed) const {
    // A body that is announced small takes only its size: a version's thousands of small files, each with a
    // buffer of the bound, cost a first install more in the allocator than in its own work.
    const auto length = content_length();
    if (!length || *length < received_)
        return most_buffered;
    const auto rest = chunk_.size() + (*length - received_);
    return rest >= needed ? std::min<std::uint64_t>(rest, most_buffered) : most_buffered;
}

bool Transfer::was_closed_unanswered() const {
    return !has_head_ &&
           (outcome_ == CURLE_GOT_NOTHING || outcome_ == CURLE_SEND_ERROR || outcome_ == CURLE_RECV_ERROR);
}

int Transfer::status() const {
    long status = 0;
    curl_easy_getinfo(handle(), CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int>(status);
}

std::optional<std::string> Transfer::header(std::string_view name) const {
    curl_header* found = nullptr;
    if (curl_easy_header(handle(), std::string{name}.c_str(), 0, CURLH_HEADER, -1, &found) != CURLHE_OK)
        return std::nullopt;
    return found->value;
}

std::vector<std::string> Transfer::header_values(std::string_view name) const {
    std::vector<std::string> values;
    const std::string key{name};
    curl_header* found = nullptr;
    for (std::size_t index = 0;
         curl_easy_header(handle(), key.c_str(), index, CURLH_HEADER, -1, &found) == CURLHE_OK;
         ++index) {
        values.emplace_back(found->value);
        if (index + 1 >= found->amount)
            break;
    }
    return values;
}

std::optional<std::uint64_t> Transfer::content_length() const {
    curl_off_t length = -1;
    curl_easy_getinfo(handle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length < 0 ? std::nullopt : std::optional{static_cast<std::uint64_t>(length)};
}

} // namespace zorv::net
