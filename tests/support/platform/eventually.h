#pragma once

#include <chrono>
#include <thread>

namespace zorv::test {

/// Waits for a condition that nothing announces. False only after a time that no working code needs.
[[nodiscard]] bool eventually(const auto& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes{1};
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds{2});
    }
    return true;
}

} // namespace zorv::test
