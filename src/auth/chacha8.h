#pragma once

#include <array>
#include <cstdint>

namespace zorv::auth {

/// The ChaCha key stream with eight rounds and a zero nonce, as a repeatable source of random bytes.
class ChaCha8 {
public:
    using Key = std::array<std::uint8_t, 32>;
    using Block = std::array<std::uint8_t, 64>;

    explicit ChaCha8(const Key& key);

    Block next_block();

private:
    std::array<std::uint32_t, 16> state_;
};

} // namespace zorv::auth
