#include "net/rate_limit.h"

#include "base/text.h"
#include "net/http.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <tuple>
#include <utility>

namespace zorv::net {
namespace {

using namespace std::chrono;

std::optional<std::uint64_t> whole_number(std::optional<std::string> text) {
    if (!text)
        return std::nullopt;
    const auto digits = trim(*text);
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // A figure past any that a clock holds stands for the longest; none is wrapped.
    constexpr std::uint64_t most = 999'999'999'999;
    return digits.size() > 12 ? most : std::min(*parse_integer<std::uint64_t>(digits), most);
}

milliseconds readable(milliseconds wait) {
    return std::clamp(wait, milliseconds{0}, longest_readable_wait);
}

/// From now until `time`, nothing for a time past, counted in seconds so that no date overflows.
milliseconds until(sys_seconds time, system_clock::time_point now) {
    const auto left = time - ceil<seconds>(now);
    return left <= seconds{0} ? milliseconds{0}
                              : readable(duration_cast<milliseconds>(
                                    std::min(left, duration_cast<seconds>(longest_readable_wait))));
}

std::optional<int> month_of(std::string_view name) {
    constexpr std::array<std::string_view, 12> months{
        "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    const auto found = std::ranges::find(months, to_ascii_lower(name));
    return found == months.end() ? std::nullopt : std::optional{static_cast<int>(found - months.begin()) + 1};
}

/// Any of the three forms that HTTP dates take: "Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37
/// GMT" and "Sun Nov  6 08:49:37 1994". In each, the day is the first number and the year the second.
std::optional<sys_seconds> http_date(std::string text) {
    std::ranges::replace_if(
        text, [](char c) { return c == ',' || c == '-'; }, ' ');
    std::optional<int> month;
    std::vector<unsigned> numbers;
    std::optional<seconds> time_of_day;
    for (const auto word : split_words(text)) {
        if (const auto parts = split(word, ":"); parts.size() == 3) {
            const auto h = whole_number(std::string{parts[0]});
            const auto m = whole_number(std::string{parts[1]});
            const auto s = whole_number(std::string{parts[2]});
            if (!h || !m || !s || *h > 23 || *m > 59 || *s > 60)
                return std::nullopt;
            time_of_day = hours{*h} + minutes{*m} + seconds{*s};
        } else if (const auto number = whole_number(std::string{word})) {
            numbers.push_back(static_cast<unsigned>(std::min<std::uint64_t>(*number, 99999)));
        } else if (!month) {
            month = month_of(word);
        }
    }
    if (!month || !time_of_day || numbers.size() != 2)
        return std::nullopt;
    // The calendar's fields are narrow, and would wrap what is past them.
    if (numbers[0] < 1 || numbers[0] > 31)
        return std::nullopt;
    auto year = numbers[1];
    if (year < 100)
        year += year < 70 ? 2000 : 1900;
    // Past what the calendar holds is as late as it holds, which no wait reaches.
    if (year > static_cast<unsigned>(static_cast<int>(std::chrono::year::max())))
        return sys_seconds{sys_days{std::chrono::year::max() / December / 31}};
    const year_month_day date{std::chrono::year{static_cast<int>(year)},
                              std::chrono::month{static_cast<unsigned>(*month)},
                              day{numbers[0]}};
    if (!date.ok())
        return std::nullopt;
    return sys_seconds{sys_days{date}} + *time_of_day;
}

/// The wait that a refusal's own text names: "retry after 200 milliseconds", or, on older servers, "Please
/// wait 200 milliseconds".
std::optional<milliseconds> wait_in_text(std::string_view body) {
    constexpr std::string_view unit = " millisecond";
    for (auto at = body.find(unit); at != std::string_view::npos; at = body.find(unit, at + 1)) {
        auto start = at;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(body[start - 1])))
            --start;
        if (start == at || at - start > 12)
            continue;
        return milliseconds{*parse_integer<std::int64_t>(body.substr(start, at - start))};
    }
    return std::nullopt;
}

/// A wait of `figure` seconds from now, and when it ends.
std::pair<milliseconds, sys_seconds> wait_of(std::uint64_t figure, system_clock::time_point now) {
    const seconds wait{static_cast<std::int64_t>(figure)};
    return {
        readable(duration_cast<milliseconds>(std::min(wait, duration_cast<seconds>(longest_readable_wait)))),
        ceil<seconds>(now) + wait};
}

std::optional<std::pair<milliseconds, sys_seconds>> one_retry_after(const std::string& text,
                                                                    system_clock::time_point now) {
    if (const auto wait = whole_number(text))
        return wait_of(*wait, now);
    if (const auto date = http_date(text))
        return std::pair{until(*date, now), *date};
    return std::nullopt;
}

std::vector<std::string> values_of(const LimitedAnswer& answer, std::string_view name) {
    if (answer.header_values)
        return answer.header_values(name);
    std::vector<std::string> values;
    if (auto value = answer.header(name))
        values.push_back(*std::move(value));
    return values;
}

enum class Strictest { Least, Most };

/// Of several figures that can be read, the one that holds the host longest, so that no second header
/// shortens what the first asked.
std::optional<std::uint64_t> strictest(const LimitedAnswer& answer, std::string_view name, Strictest which) {
    std::optional<std::uint64_t> kept;
    for (auto& text : values_of(answer, name))
        if (const auto number = whole_number(std::move(text)))
            kept = !kept                       ? *number
                   : which == Strictest::Least ? std::min(*kept, *number)
                                               : std::max(*kept, *number);
    return kept;
}

/// Of several values, the longest wait: a server that sends two means at least the longer, and one that
/// cannot be read may mean longer still, so it makes them all unreadable.
std::optional<std::pair<milliseconds, sys_seconds>> retry_after(const LimitedAnswer& answer,
                                                                system_clock::time_point now) {
    std::optional<std::pair<milliseconds, sys_seconds>> longest;
    for (const auto& text : values_of(answer, "Retry-After")) {
        const auto wait = one_retry_after(text, now);
        if (!wait)
            return std::nullopt;
        if (!longest || wait->second > longest->second)
            longest = wait;
    }
    return longest;
}

} // namespace

LimitReading read_limit(const LimitedAnswer& answer, system_clock::time_point now) {
    const auto remaining = strictest(answer, "X-Ratelimit-Remaining", Strictest::Least);
    const auto reset = strictest(answer, "X-Ratelimit-Reset", Strictest::Most);
    const bool is_spent = remaining == 0U;
    LimitReading reading;
    reading.refuses = answer.status == 429 || (answer.status == 403 && answer.words.forbids_for_limit &&
                                               (is_spent || answer.header("Retry-After").has_value()));

    // Each wait that the answer names, and when it ends.
    using Wait = std::pair<milliseconds, sys_seconds>;
    std::optional<Wait> reset_wait;
    std::optional<system_clock::time_point> reset_spent_until;
    if (reset) {
        const auto reset_seconds = readable(seconds{static_cast<std::int64_t>(*reset)});
        switch (answer.words.reset_kind) {
        case ResetKind::WindowSeconds:
            reading.window = reset_seconds;
            reset_wait = Wait{reset_seconds, wait_of(*reset, now).second};
            break;
        case ResetKind::BucketSeconds: {
            // The bucket empties at an even pace, so with it full one request's room frees in a share of the
            // time until it is empty, which is up to a second more than the rounded figure says.
            const auto limit = std::max<std::uint64_t>(
                strictest(answer, "X-Ratelimit-Limit", Strictest::Least).value_or(1), 1);
            reading.window = readable(reset_seconds + seconds{1});
            const auto share = *reading.window / static_cast<std::int64_t>(limit);
            reset_wait = Wait{share, ceil<seconds>(now + share)};
            break;
        }
        case ResetKind::UnixTime: {
            const sys_seconds ends{seconds{static_cast<std::int64_t>(*reset)}};
            reading.window = until(ends, now);
            reset_wait = Wait{*reading.window, ends};
            reset_spent_until = now + *reading.window;
            break;
        }
        }
    }
    const auto header_wait =
        reading.refuses || answer.status == 503 ? retry_after(answer, now) : std::optional<Wait>{};
    std::optional<Wait> body_wait;
    if (reading.refuses && answer.words.words_wait_in_body)
        if (const auto wait = wait_in_text(answer.body))
            body_wait = Wait{readable(*wait), ceil<seconds>(now + readable(*wait))};

    // A reset is a wait where the limit is said to be spent, or where a refusal names no other; beside a
    // limit with room left, a refusal's own wait is that of another limit, such as GitHub's secondary one.
    const bool counts_reset = is_spent || (reading.refuses && !header_wait && !body_wait);
    // Of the ends that one answer names, the last counts: asked before it, the server would refuse again.
    std::optional<Wait> last;
    bool is_reset_last = false;
    for (const auto& [wait, is_reset] : {std::pair{header_wait, false},
                                         std::pair{body_wait, false},
                                         std::pair{counts_reset ? reset_wait : std::nullopt, true}})
        if (wait && (!last || *wait > *last)) {
            last = wait;
            is_reset_last = is_reset;
        }
    // A wait that is over, or of nothing, is none.
    reading.is_wait_over = last && last->first <= milliseconds{0};
    if (last && last->first > milliseconds{0}) {
        std::tie(reading.wait, reading.wait_ends) = *last;
        if (is_reset_last)
            reading.spent_until = reset_spent_until;
    }
    return reading;
}

HostLimits::Turn HostLimits::claim_turn(const std::string& host) {
    const auto now = Clock::now();
    const MutexLock lock{mutex_};
    const auto found = holds_.find(host);
    if (found == holds_.end() || found->second.window_end <= now) {
        if (found != holds_.end())
            holds_.erase(found);
        return {};
    }
    auto& held = found->second;
    const auto turn = std::max(held.until, now);
    // A request refused at once takes no turn from those that may still come.
    if (turn > now && held.refusal.is_unlifted)
        return {turn - now, held.refusal};
    // Turns are given only within the window: after it, the host takes requests at its own pace again.
    held.until = std::min(turn + held.turn, held.window_end);
    return {turn - now, turn > now ? held.refusal : HostRefusal{}};
}

void HostLimits::hold(const std::string& host, Clock::time_point until, Clock::duration turn,
                      std::optional<Clock::time_point> window_end, HostRefusal refusal) {
    const MutexLock lock{mutex_};
    auto& held = holds_[host];
    if (until >= held.until && !refusal.text.empty())
        held.refusal = std::move(refusal);
    held.until = std::max(held.until, until);
    held.window_end = std::max({held.window_end, held.until, window_end.value_or(until)});
    held.turn = turn;
}

} // namespace zorv::net
