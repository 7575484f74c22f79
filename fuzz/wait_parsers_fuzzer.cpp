#include "net/rate_limit.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::chrono;

/// "Name: value" lines, then an empty line and the body, as an answer's head and body read.
struct Answer {
    std::vector<std::pair<std::string, std::string>> headers;
    std::string_view body;
};

Answer answer_of(std::string_view text) {
    Answer answer;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty())
            break;
        const auto colon = line.find(':');
        if (colon != std::string_view::npos)
            answer.headers.emplace_back(std::string{line.substr(0, colon)},
                                        std::string{line.substr(colon + 1)});
    }
    answer.body = text;
    return answer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorv::net;
    if (size < 1)
        return 0;
    // The first byte picks the status, how the service speaks of its limit and the time it is read at.
    const auto choice = data[0];
    const auto answer = answer_of({reinterpret_cast<const char*>(data) + 1, size - 1});
    const auto values = [&](std::string_view name) {
        std::vector<std::string> found;
        for (const auto& [key, value] : answer.headers)
            if (key.size() == name.size() &&
                std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                    return (a | 0x20) == (b | 0x20);
                }))
                found.push_back(value);
        return found;
    };
    constexpr int statuses[] = {429, 403, 503, 200};
    constexpr ResetKind kinds[] = {ResetKind::WindowSeconds, ResetKind::BucketSeconds, ResetKind::UnixTime};
    // A day of these years, the clock's start, and a time far ahead whose longest wait its nanoseconds still
    // hold; fixed, so that a finding replays as it was found.
    const system_clock::time_point nows[] = {
        sys_days{year{2026} / 6 / 15} + hours{13}, system_clock::time_point{}, sys_days{year{2100} / 1 / 1}};
    const auto reading =
        read_limit({.host = "a.example",
                    .status = statuses[choice % 4],
                    .header =
                        [&](std::string_view name) {
                            auto found = values(name);
                            return found.empty() ? std::nullopt : std::optional{std::move(found.front())};
                        },
                    .header_values = values,
                    .body = answer.body,
                    // Both of the services' own readings unless the choice leaves one out, so that every
                    // seed reads the body's words too.
                    .words = {.reset_kind = kinds[(choice / 4) % 3],
                              .forbids_for_limit = (choice / 36) % 2 == 0,
                              .words_wait_in_body = (choice / 72) % 2 == 0}},
                   nows[(choice / 12) % 3]);
    // Every wait fits the clocks that it is counted on, and none is negative or of nothing, which is no wait.
    if (reading.wait && (*reading.wait <= milliseconds{0} || *reading.wait > longest_readable_wait))
        std::abort();
    if (reading.window && *reading.window < milliseconds{0})
        std::abort();
    // A machine that has been up for years, as the steady clock counts from its start.
    if (const auto start = steady_clock::time_point{days{365 * 10}};
        reading.wait && start + *reading.wait < start)
        std::abort();
    return 0;
}
