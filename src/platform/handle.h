/*
 * Gives a native handle a single owner: moving leaves the source at -1, the value that also marks
 * a failed open on Linux.
 */
#pragma once

#include <cstdint>
#include <utility>

namespace zorv::platform {

/// Owns a file descriptor or a Windows handle.
class Handle {
public:
    using Native = std::intptr_t;

    Handle() = default;
    explicit Handle(Native native) : native_{native} {}
    Handle(Handle&& other) noexcept : native_{std::exchange(other.native_, none)} {}
    // Swaps, so the handle held before is released when `other` goes away.
    Handle& operator=(Handle other) noexcept {
        std::swap(native_, other.native_);
        return *this;
    }
    ~Handle();

    Native native() const { return native_; }
    explicit operator bool() const { return native_ != none; }

private:
    static constexpr Native none = -1;

    Native native_ = none;
};

} // namespace zorv::platform
