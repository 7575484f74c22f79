/*
 * Hashes bytes to 64 bits: whole eight-byte words are absorbed first, then one last word with the
 * tail and the length, and three closing rounds mix the state before it is folded together.
 */
#include "pkg/sip_hash.h"

#include <bit>

namespace zorv::pkg {
namespace {

struct SipState {
    std::uint64_t v0 = 0x736f6d6570736575;
    std::uint64_t v1 = 0x646f72616e646f6d;
    std::uint64_t v2 = 0x6c7967656e657261;
    std::uint64_t v3 = 0x7465646279746573;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13) ^ v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16) ^ v2;
        v0 += v3;
        v3 = std::rotl(v3, 21) ^ v0;
        v2 += v1;
        v1 = std::rotl(v1, 17) ^ v2;
        v2 = std::rotl(v2, 32);
    }

    void absorb(std::uint64_t word) {
        v3 ^= word;
        round();
        v0 ^= word;
    }
};

// Takes at most eight bytes, as a longer shift would be undefined. The first byte lands lowest on
// any machine: "ab" gives 0x6261.
std::uint64_t little_endian(std::string_view bytes) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    return word;
}

} // namespace

std::uint64_t sip_hash(std::string_view bytes) {
    const std::uint64_t length = bytes.size();
    SipState state;
    for (; bytes.size() >= 8; bytes.remove_prefix(8))
        state.absorb(little_endian(bytes.substr(0, 8)));
    // At most seven bytes remain, which leaves the top byte free for the length modulo 256. Eleven
    // bytes make one full word, then three tail bytes with 11 on top.
    state.absorb(little_endian(bytes) | length << 56);

    state.v2 ^= 0xff;
    for (int i = 0; i < 3; ++i)
        state.round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

} // namespace zorv::pkg
