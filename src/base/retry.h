#pragma once

#include "base/error.h"

namespace zorv {

/// Runs `work` until it succeeds, at most `times` times and without a pause, and throws its last failure. A
/// lasting failure is thrown at once.
template <std::invocable Work>
auto with_retries(int times, const Work& work) {
    for (; times > 1; --times) {
        try {
            return work();
        } catch (const std::exception&) {
            const auto failure = Error::current();
            if (failure.is_cancellation() || failure.is_lasting())
                throw;
            log_dropped_failure("it is tried again", failure);
        }
    }
    return work();
}

} // namespace zorv
