/*
 * Builds the sentences that tell the player why a server refused or failed a request, each
 * returned as a new string. `refusal_sentence` chooses by HTTP status and hands 5xx and 429 on to
 * the sentences for those cases, without a time to ask again. No state is kept between calls.
 */
#include "net/refusal_words.h"

#include <fmt/format.h>

namespace zorv::net {
namespace {

// Brings its own comma, so that it can follow "later" directly: "10:30" gives ", from 10:30", and
// no time adds nothing.
std::string from(const std::optional<std::string>& again) {
    return again ? ", from " + *again : std::string{};
}

} // namespace

std::string failure_sentence(std::string_view who, int status, const std::optional<std::string>& again) {
    return fmt::format("{} failed (HTTP status {}). Try again later{}", who, status, from(again));
}

std::string limit_sentence(std::string_view who, const std::optional<std::string>& again) {
    return fmt::format("{} takes no more requests for now. Try again later{}", who, from(again));
}

// The time replaces "later" here instead of following it, so `from` does not fit: "Try again from
// 10:30".
std::string spent_limit_sentence(std::string_view limit_name, const std::optional<std::string>& again) {
    return fmt::format("{} is spent. Try again {}", limit_name, again ? "from " + *again : "later");
}

std::string unlifted_limit_sentence(std::string_view who, const std::optional<std::string>& again) {
    return fmt::format("{} still took no more requests after the launcher waited twice for as long as it "
                       "asked. Try again later{}",
                       who,
                       from(again));
}

std::string unexplained_refusal_sentence(std::string_view who, int status) {
    return fmt::format(
        "{} refused the request (HTTP status {}) without saying why. Try again later", who, status);
}

// Empty `words` drop the brackets and quotes with them.
std::string not_allowed_sentence(std::string_view who, std::string_view words, std::string_view advice) {
    return fmt::format("{} does not allow this copy of the launcher{}. {}",
                       who,
                       words.empty() ? std::string{} : fmt::format(" (\"{}\")", words),
                       advice);
}

// `advice` goes unused for 5xx and 429, whose sentences already say to try later.
std::string refusal_sentence(std::string_view who, int status, std::string_view advice) {
    if (status >= 500 && status <= 599)
        return failure_sentence(who, status);
    // A refusal for the limit that names no wait: asking again later is all that mends it.
    if (status == 429)
        return limit_sentence(who);
    if (status == 404 || status == 410)
        return fmt::format("{} has nothing at the address that the launcher asked for (HTTP status {}). {}",
                           who,
                           status,
                           advice);
    // Whatever is left ends here, such as 400 or 403.
    return fmt::format("{} refused the request (HTTP status {}). {}", who, status, advice);
}

} // namespace zorv::net
