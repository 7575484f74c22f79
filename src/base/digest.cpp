/*
 * Computes digests through OpenSSL and converts between bytes and hexadecimal. A `Digest` takes
 * its bytes in pieces and can be read at any point; the two `hex_digest` functions wrap that for
 * bytes in memory and for a file. Any OpenSSL call that fails here becomes an `Error`, except a
 * failed fetch, which falls back to the built-in algorithm.
 */
#include "base/digest.h"

#include "base/error.h"
#include "base/files.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace zorv {
namespace {

void require(bool succeeded) {
    if (!succeeded)
        throw Error{"Failed to compute a digest"};
}

/// Fetched once and kept: given a built-in one, OpenSSL 3 looks it up again, under its store's locks, for
/// each digest begun, which is each file of an install on each of its threads.
const EVP_MD* kept(const char* name, const EVP_MD* builtin) {
#if OPENSSL_VERSION_MAJOR >= 3
    if (const EVP_MD* fetched = EVP_MD_fetch(nullptr, name, nullptr))
        return fetched;
#else
    static_cast<void>(name);
#endif
    return builtin;
}

// Each static is set up on first use, once even when threads race for it, so only the algorithms
// asked for are fetched. They are held until the program ends and never freed.
const EVP_MD* algorithm(DigestKind kind) {
    switch (kind) {
    case DigestKind::Sha1: {
        static const EVP_MD* const sha1 = kept("SHA1", EVP_sha1());
        return sha1;
    }
    case DigestKind::Sha256: {
        static const EVP_MD* const sha256 = kept("SHA256", EVP_sha256());
        return sha256;
    }
    case DigestKind::Sha512: {
        static const EVP_MD* const sha512 = kept("SHA512", EVP_sha512());
        return sha512;
    }
    }
    return nullptr;
}

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The offset serves the message in `decode_hex`. As an optional, it counts as found even when it
// is 0.
std::optional<std::size_t> first_non_digit(std::string_view digits) {
    const auto found = std::ranges::find_if_not(digits, is_hex_digit);
    if (found == digits.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - digits.begin());
}

/// Of digits that are all hexadecimal, in pairs.
std::string bytes_of_digits(std::string_view digits) {
    // Setting bit 0x20 turns upper case into lower: "F" becomes "f", which gives 15. Correct only
    // for digits that have been checked.
    const auto value = [](char digit) { return digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10; };
    std::string bytes;
    bytes.reserve(digits.size() / 2);
    // Takes two digits at a time, so the length must be even; both callers refuse an odd one
    // first.
    for (; !digits.empty(); digits.remove_prefix(2))
        bytes += static_cast<char>(value(digits[0]) * 16 + value(digits[1]));
    return bytes;
}

} // namespace

Digest::Digest(DigestKind kind) : context_{EVP_MD_CTX_new(), EVP_MD_CTX_free} {
    require(context_ && EVP_DigestInit_ex(context_.get(), algorithm(kind), nullptr) == 1);
}

void Digest::update(std::string_view bytes) {
    require(EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) == 1);
}

std::string Digest::hex() const {
    // Finishing a context ends it, so a copy is finished instead, and `update` may go on after
    // `hex`.
    const decltype(context_) copy{EVP_MD_CTX_new(), EVP_MD_CTX_free};
    std::array<char, EVP_MAX_MD_SIZE> bytes{};
    unsigned size = 0;
    require(copy && EVP_MD_CTX_copy_ex(copy.get(), context_.get()) == 1 &&
            EVP_DigestFinal_ex(copy.get(), reinterpret_cast<unsigned char*>(bytes.data()), &size) == 1);
    // Only the first `size` bytes of the buffer belong to the digest: 20 for SHA-1, which gives 40
    // digits.
    return to_hex({bytes.data(), size});
}

std::string hex_digest(DigestKind kind, std::string_view bytes) {
    Digest digest{kind};
    digest.update(bytes);
    return digest.hex();
}

std::string hex_digest_of_file(DigestKind kind, const fs::path& file) {
    Digest digest{kind};
    read_file_in_pieces(file, [&](std::string_view piece) { digest.update(piece); });
    return digest.hex();
}

std::string to_hex(std::string_view bytes) {
    constexpr std::string_view alphabet = "0123456789abcdef";
    std::string digits;
    digits.reserve(2 * bytes.size());
    // Unsigned, since a byte above 127 could otherwise be negative and index outside the alphabet.
    for (const unsigned char byte : bytes) {
        digits += alphabet[byte / 16];
        digits += alphabet[byte % 16];
    }
    return digits;
}

std::optional<std::string> from_hex(std::string_view digits) {
    if (digits.size() % 2 != 0 || first_non_digit(digits))
        return std::nullopt;
    return bytes_of_digits(digits);
}

std::string decode_hex(std::string_view digits) {
    // Checked before the length, so "abx" is reported for its "x" at offset 2 and not for being
    // odd.
    if (const auto offset = first_non_digit(digits))
        fail("Invalid byte {} at offset {}", static_cast<unsigned char>(digits[*offset]), *offset);
    if (digits.size() % 2 != 0)
        fail("Invalid length {}, which is odd", digits.size());
    return bytes_of_digits(digits);
}

} // namespace zorv
