#pragma once

#include <cstdint>

namespace zorv::test {

/// The most memory that this process held in fact, in pages touched, while this lived, beyond what it held at
/// the start. Where the system cannot tell it from its start, or a sanitizer's memory would be counted with
/// it, it is not `in_force`, and a test that needs it passes over what needs it.
class ResidentPeak {
public:
    ResidentPeak();

    bool in_force() const { return in_force_; }
    std::int64_t most() const;
    /// What it holds now beyond what it held at the start, once what was freed is given back.
    std::int64_t held() const;

private:
    bool in_force_ = false;
    std::int64_t start_ = 0;
};

} // namespace zorv::test
