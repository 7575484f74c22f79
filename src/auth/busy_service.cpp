/*
 * Repeats a request while the service says it is busy, with a pause from `busy_pauses` before each
 * new try. The caller gets the first response that is not busy, or the last one once the pauses
 * are used up, so it still has to check the status.
 */
#include "auth/busy_service.h"

#include <fmt/format.h>

namespace zorv::auth {

bool is_busy(const net::Response& response, const BusyService& service) {
    if (net::names_wait_that_is_over(response))
        return true;
    // A 429 that names a wait is not counted here, nor is one from a service without this flag.
    return service.is_busy_unsaid && response.status() == 429 && !net::requested_wait(response);
}

net::Response send_while_busy(const net::Request& request, const net::HttpClient& client,
                              const BusyService& service, const Pause& pause, const std::stop_token& stop) {
    for (std::size_t tries = 0;; ++tries) {
        auto response = client.send(request, stop);
        // The size test comes first and keeps the `at` below in range. With three pauses there
        // would be at most four requests, the fourth returned even if busy.
        if (tries == busy_pauses.size() || !is_busy(response, service))
            return response;
        const auto wait = busy_pauses.at(tries);
        const auto until = std::chrono::system_clock::now() + wait;
        // Shown where the client shows its own waits, which a silent job does not hide.
        client.tell_of_wait({.host = response.url().host,
                             .wait = wait,
                             .until = until,
                             .words = fmt::format("{} is busy; asking again in {} seconds ({} of {}): {} is "
                                                  "waited for until {}",
                                                  service.name,
                                                  wait.count(),
                                                  tries + 1,
                                                  busy_pauses.size(),
                                                  response.url().host,
                                                  net::clock_text(until))});
        pause(wait, stop);
    }
}

} // namespace zorv::auth
