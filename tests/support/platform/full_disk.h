#pragma once

#include <cstdint>

namespace zorv::test {

/// While it lives, no file of this process can grow, as if its disk were full. Where the system has no such
/// limit it is not `in_force`, and a test that needs it passes over what needs it.
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool in_force() const { return in_force_; }

private:
    bool in_force_ = false;
    std::uint64_t limit_before_ = 0;
    void (*signal_handler_before_)(int) = nullptr;
};

} // namespace zorv::test
