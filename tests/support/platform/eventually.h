#pragma once

#include "support/platform/patience.h"

#include <chrono>
#include <thread>

namespace zorv::test {

/// Waits for a condition that nothing announces. False only after `patience`.
[[nodiscard]] bool eventually(const auto& condition) {
    const auto deadline = std::chrono::steady_clock::now() + patience();
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds{2});
    }
    return true;
}

} // namespace zorv::test
