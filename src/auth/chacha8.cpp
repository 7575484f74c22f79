/*
 * Expands a 32-byte key into a repeatable stream of 64-byte blocks. The constructor lays out the
 * state once; each call of next_block scrambles a copy of it, then advances the counter so that
 * the next block differs.
 */
#include "auth/chacha8.h"

#include <bit>

namespace zorv::auth {
namespace {

constexpr std::size_t key_at = 4;
constexpr std::size_t counter_at = 12;
constexpr int double_rounds = 4;

void quarter_round(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d) {
    d = std::rotl(d ^ (a += b), 16);
    b = std::rotl(b ^ (c += d), 12);
    d = std::rotl(d ^ (a += b), 8);
    b = std::rotl(b ^ (c += d), 7);
}

} // namespace

ChaCha8::ChaCha8(const Key& key) : state_{0x61707865, 0x3320646e, 0x79622d32, 0x6b206574} {
    // Little-endian: key byte 5 goes to word 4 + 5 / 4 = 5, shifted left by 8 bits.
    for (std::size_t i = 0; i < key.size(); ++i)
        state_[key_at + i / 4] |= std::uint32_t{key[i]} << (8 * (i % 4));
}

ChaCha8::Block ChaCha8::next_block() {
    auto x = state_;
    for (int round = 0; round < double_rounds; ++round) {
        for (std::size_t i = 0; i < 4; ++i)
            quarter_round(x[i], x[4 + i], x[8 + i], x[12 + i]);
        // Diagonals: i = 1 mixes words 1, 6, 11 and 12.
        for (std::size_t i = 0; i < 4; ++i)
            quarter_round(x[i], x[4 + (i + 1) % 4], x[8 + (i + 2) % 4], x[12 + (i + 3) % 4]);
    }

    Block block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>((x[i / 4] + state_[i / 4]) >> (8 * (i % 4)));
    ++state_[counter_at];
    return block;
}

} // namespace zorv::auth
