#pragma once

#include "support/platform/patience.h"

#include <concepts>
#include <future>
#include <stop_token>
#include <string>
#include <type_traits>
#include <utility>

namespace zorv::test {

template <class Work>
using BackgroundResult =
    typename std::conditional_t<std::invocable<Work&, std::stop_token>,
                                std::invoke_result<Work&, std::stop_token>, std::invoke_result<Work&>>::type;

/// Work on a thread of its own, which a test waits for within `patience`. A test that ends early asks the
/// work to stop, when it takes a `std::stop_token`; work that outlasts even that ends the program, since it
/// may still use what the test is taking away.
template <class T>
class Background {
public:
    /// `what` says what the work is, for the message of a wait that gives up.
    template <class Work>
    Background(std::string what, Work work)
        : what_{std::move(what)},
          result_{
              std::async(std::launch::async, [work = std::move(work), stop = stop_.get_token()]() mutable {
                  if constexpr (std::invocable<Work&, std::stop_token>)
                      return work(stop);
                  else
                      return work();
              })} {}

    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    ~Background() {
        if (!result_.valid())
            return;
        stop_.request_stop();
        if (result_.wait_for(patience()) != std::future_status::ready)
            give_up_on_the_program(what_ + " to end");
    }

    /// What the work returned or threw; throws when it has not ended within `patience`.
    T get() {
        if (result_.wait_for(patience()) != std::future_status::ready)
            give_up(what_ + " to end");
        return result_.get();
    }

    bool has_ended() const { return result_.wait_for(std::chrono::seconds{0}) == std::future_status::ready; }

    void request_stop() { stop_.request_stop(); }

private:
    std::string what_;
    std::stop_source stop_;
    std::future<T> result_;
};

template <class Work>
Background(std::string, Work) -> Background<BackgroundResult<Work>>;

} // namespace zorv::test
