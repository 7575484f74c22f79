#include "base/digest.h"

#include "base/error.h"
#include "base/files.h"

#include <openssl/evp.h>

#include <array>
#include <charconv>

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

} // namespace

Digest::Digest(DigestKind kind) : context_{EVP_MD_CTX_new(), EVP_MD_CTX_free} {
    require(context_ && EVP_DigestInit_ex(context_.get(), algorithm(kind), nullptr) == 1);
}

void Digest::update(std::string_view bytes) {
    require(EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) == 1);
}

std::string Digest::hex() const {
    const decltype(context_) copy{EVP_MD_CTX_new(), EVP_MD_CTX_free};
    std::array<char, EVP_MAX_MD_SIZE> bytes{};
    unsigned size = 0;
    require(copy && EVP_MD_CTX_copy_ex(copy.get(), context_.get()) == 1 &&
            EVP_DigestFinal_ex(copy.get(), reinterpret_cast<unsigned char*>(bytes.data()), &size) == 1);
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
    for (const unsigned char byte : bytes) {
        digits += alphabet[byte / 16];
        digits += alphabet[byte % 16];
    }
    return digits;
}

std::optional<std::string> from_hex(std::string_view digits) {
    std::string bytes;
    for (; digits.size() >= 2; digits.remove_prefix(2)) {
        unsigned char byte = 0;
        const char* const end = digits.data() + 2;
        if (std::from_chars(digits.data(), end, byte, 16).ptr != end)
            return std::nullopt;
        bytes += static_cast<char>(byte);
    }
    return digits.empty() ? std::optional{bytes} : std::nullopt;
}

} // namespace zorv
