/*
 * Regroups bits between bytes of eight and symbols of six through a small queue. Encoding fills
 * the last group with zeros, and decoding insists on those zeros and on exact padding, so each
 * byte string has one accepted text.
 */
#include "base/base64.h"

#include "base/error.h"

// OpenSSL's decoder skips white space and stray bits, and cannot say what is wrong.
namespace zorv {
namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// Takes bits in groups of one width and gives them back in groups of another.
class BitQueue {
public:
    // Bits already popped stay above the lowest `size_` ones until they are shifted out; the mask
    // in `pop` hides them. The callers never queue more than 12 bits.
    void push(unsigned value, int width) {
        bits_ = bits_ << width | value;
        size_ += width;
    }

    // Gives the oldest bits first and needs `width` to be at most `size()`. After pushing "M",
    // 01001101, popping six gives 19, or "T", and leaves 01.
    unsigned pop(int width) {
        size_ -= width;
        return bits_ >> size_ & ((1U << width) - 1);
    }

    int size() const { return size_; }

private:
    unsigned bits_ = 0;
    int size_ = 0;
};

} // namespace

std::string encode_base64(std::string_view bytes) {
    std::string text;
    BitQueue bits;
    for (const unsigned char byte : bytes) {
        bits.push(byte, 8);
        while (bits.size() >= 6)
            text += alphabet[bits.pop(6)];
    }
    if (bits.size() > 0) {
        // For "M", the remaining 01 becomes 010000, or "Q", and the text ends as "TQ==".
        bits.push(0, 6 - bits.size());
        text += alphabet[bits.pop(6)];
    }
    return text.append((4 - text.size() % 4) % 4, '=');
}

std::string decode_base64(std::string_view text) {
    // For empty text or padding alone, `npos + 1` wraps to 0 and no symbols remain.
    const auto symbols = text.substr(0, text.find_last_not_of('=') + 1);
    std::string bytes;
    BitQueue bits;
    for (std::size_t offset = 0; offset < symbols.size(); ++offset) {
        const auto value = alphabet.find(symbols[offset]);
        if (value == std::string_view::npos)
            fail("Invalid byte {} at offset {}", static_cast<unsigned char>(symbols[offset]), offset);
        bits.push(static_cast<unsigned>(value), 6);
        if (bits.size() >= 8)
            bytes += static_cast<char>(bits.pop(8));
    }
    if (symbols.size() % 4 == 1)
        fail("Invalid length {}", symbols.size());
    if (text.size() != (symbols.size() + 3) / 4 * 4)
        throw Error{"Invalid padding"};
    // "TR==" would also decode to "M", but leaves 0001 here and is refused.
    if (bits.pop(bits.size()) != 0)
        fail("Invalid last symbol at offset {}", symbols.size() - 1);
    return bytes;
}

} // namespace zorv
