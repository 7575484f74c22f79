#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

/// Bytes that arrive in pieces, to be held whole at the end. A text that grows by itself holds its old buffer
/// beside one twice as large at each step, so a body near a bound of memory would take half as much again;
/// this takes the bytes and a block besides.
class GatheredBytes {
public:
    void append(std::string_view bytes);
    std::uint64_t size() const { return size_; }
    /// All of it as one text, the blocks let go of as they are copied.
    std::string take() &&;

private:
    std::string first_;
    std::vector<std::string> blocks_;
    std::uint64_t size_ = 0;
};

} // namespace zorv
