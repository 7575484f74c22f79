/*
 * Derives an RSA key pair from a passkey and encrypts text with it in pieces. The passkey seeds a
 * ChaCha8 stream, whose blocks yield two primes and from them the modulus and private exponent, so
 * the passkey alone rebuilds the key. Only the modulus is stored: a key read back from it can
 * encrypt, while decrypting takes one derived from the passkey. A change to the seed, the choice
 * of primes or the exponent would leave existing blocks unreadable.
 */
#include "auth/passkey.h"

#include "auth/chacha8.h"
#include "base/digest.h"
#include "base/error.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <optional>

namespace zorv::auth {
namespace {

constexpr BN_ULONG public_exponent = 65537;
constexpr int largest_modulus_bits = 4096;
// The padding takes at least 11 bytes of a block. A 1024-bit key has blocks of 128 bytes, with
// room for 117, so a piece of 64 fits.
constexpr std::size_t piece_size = 64;

template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;
using Number = Owned<BIGNUM>;

// Zero, null and false count as failure. A negative number would pass as true, so results that may
// be negative are compared with 0 first.
template <class Result>
Result checked(Result result) {
    if (!result)
        throw Error{"The cryptography library failed"};
    return result;
}

// Throws on null, so a failed allocation or inverse ends here. The digits are wiped when freed, as
// they may be secret.
Number own(BIGNUM* number) {
    return {checked(number), BN_clear_free};
}

Number number(BN_ULONG value = 0) {
    auto made = own(BN_new());
    checked(BN_set_word(made.get(), value));
    return made;
}

const unsigned char* bytes_of(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* writable_bytes_of(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

std::shared_ptr<EVP_PKEY> make_key(const Number& modulus, const BIGNUM* private_exponent) {
    // The builder keeps pointers to the numbers until it makes the parameters, so this one must
    // live at least that long.
    const auto exponent = number(public_exponent);
    const Owned<OSSL_PARAM_BLD> builder{checked(OSSL_PARAM_BLD_new()), OSSL_PARAM_BLD_free};
    checked(OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get()));
    checked(OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, exponent.get()));
    if (private_exponent)
        checked(OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_D, private_exponent));
    const Owned<OSSL_PARAM> parameters{checked(OSSL_PARAM_BLD_to_param(builder.get())), OSSL_PARAM_free};

    const Owned<EVP_PKEY_CTX> context{checked(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr)),
                                      EVP_PKEY_CTX_free};
    EVP_PKEY* key = nullptr;
    checked(EVP_PKEY_fromdata_init(context.get()) > 0);
    checked(EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_KEYPAIR, parameters.get()) > 0);
    return {key, EVP_PKEY_free};
}

ChaCha8::Key seed_of(std::string_view passkey) {
    ChaCha8::Key seed{};
    for (std::size_t i = 0; i < passkey.size(); ++i)
        seed[i % seed.size()] = static_cast<std::uint8_t>(passkey[i]);
    return seed;
}

/// The first block of the stream that is a usable prime, read as a big-endian number and made odd. Its top
/// two bits are set so that the product of two has exactly 1024 bits.
Number next_prime(ChaCha8& random, BN_CTX* scratch) {
    for (;;) {
        auto block = random.next_block();
        block.front() |= 0xc0;
        block.back() |= 1;
        auto candidate = own(BN_bin2bn(block.data(), static_cast<int>(block.size()), nullptr));
        const int verdict = BN_check_prime(candidate.get(), scratch, nullptr);
        checked(verdict >= 0);
        // The exponent has no inverse modulo p - 1 if it divides p - 1. With 3 as the exponent, 7
        // would be passed over: 7 mod 3 is 1, and 6 is a multiple of 3.
        if (verdict == 1 && BN_mod_word(candidate.get(), public_exponent) != 1)
            return candidate;
    }
}

std::shared_ptr<EVP_PKEY> generate_key(ChaCha8 random) {
    const Owned<BN_CTX> scratch{checked(BN_CTX_new()), BN_CTX_free};
    const auto p = next_prime(random, scratch.get());
    // Goes on in the same stream, after the block that gave p.
    const auto q = next_prime(random, scratch.get());

    const auto modulus = number();
    checked(BN_mul(modulus.get(), p.get(), q.get(), scratch.get()));
    const auto totient = number();
    // Lowers p and q in place, so the modulus has to be computed before this.
    checked(BN_sub_word(p.get(), 1) && BN_sub_word(q.get(), 1));
    checked(BN_mul(totient.get(), p.get(), q.get(), scratch.get()));
    const auto private_exponent =
        own(BN_mod_inverse(nullptr, number(public_exponent).get(), totient.get(), scratch.get()));
    return make_key(modulus, private_exponent.get());
}

/// Encrypts or decrypts one block, with the PKCS #1 v1.5 padding that is the library's default.
template <auto Begin, auto Apply>
std::optional<std::string> transform(EVP_PKEY* key, std::string_view input) {
    const Owned<EVP_PKEY_CTX> context{checked(EVP_PKEY_CTX_new(key, nullptr)), EVP_PKEY_CTX_free};
    std::string output(static_cast<std::size_t>(EVP_PKEY_get_size(key)), '\0');
    // Goes in as the room available and comes back as the length written, which is shorter for a
    // decrypted piece.
    std::size_t size = output.size();
    if (Begin(context.get()) <= 0 ||
        Apply(context.get(), writable_bytes_of(output), &size, bytes_of(input), input.size()) <= 0)
        return std::nullopt;
    output.resize(size);
    return output;
}

} // namespace

PasskeyKey PasskeyKey::derive(std::string_view passkey) {
    return PasskeyKey{with_context("Failed to create RSA private key",
                                   [&] { return generate_key(ChaCha8{seed_of(passkey)}); })};
}

PasskeyKey PasskeyKey::from_stored(std::string_view digits) {
    const auto bytes = from_hex(digits);
    if (!bytes)
        throw Error{"Failed to decode public key hex"};
    const auto modulus = own(BN_lebin2bn(bytes_of(*bytes), static_cast<int>(bytes->size()), nullptr));
    // An RSA modulus is a product of odd primes, so an even number is turned away, zero included.
    if (BN_num_bits(modulus.get()) > largest_modulus_bits || !BN_is_odd(modulus.get()) ||
        BN_cmp(modulus.get(), number(public_exponent).get()) <= 0)
        throw Error{"Failed to recreate public key"}.under("Failed to recreate public key from stored data");
    return PasskeyKey{make_key(modulus, nullptr)};
}

std::string PasskeyKey::stored_form() const {
    BIGNUM* found = nullptr;
    // On failure `found` stays null, which `own` turns into an error.
    EVP_PKEY_get_bn_param(key_.get(), OSSL_PKEY_PARAM_RSA_N, &found);
    const auto modulus = own(found);
    std::string bytes(static_cast<std::size_t>(BN_num_bytes(modulus.get())), '\0');
    // Little-endian, as `from_stored` reads it; a 1024-bit modulus fills 128 bytes.
    BN_bn2lebinpad(modulus.get(), writable_bytes_of(bytes), static_cast<int>(bytes.size()));
    return to_hex(bytes);
}

// Text of 150 bytes becomes three blocks, from pieces of 64, 64 and 22; empty text becomes none.
// The padding is random, so equal texts give different blocks.
std::vector<std::string> PasskeyKey::encrypt(std::string_view plain) const {
    std::vector<std::string> blocks;
    for (std::size_t at = 0; at < plain.size(); at += piece_size) {
        auto block =
            transform<EVP_PKEY_encrypt_init, EVP_PKEY_encrypt>(key_.get(), plain.substr(at, piece_size));
        if (!block)
            throw Error{"Failed to encrypt data chunk"};
        blocks.push_back(*std::move(block));
    }
    return blocks;
}

// Blocks must come in the order that `encrypt` gave them; one that fails discards the whole text.
std::string PasskeyKey::decrypt(const std::vector<std::string>& blocks) const {
    std::string plain;
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        const auto piece = transform<EVP_PKEY_decrypt_init, EVP_PKEY_decrypt>(key_.get(), blocks[index]);
        if (!piece)
            fail("Failed to decrypt data chunk {}", index);
        plain += *piece;
    }
    return plain;
}

} // namespace zorv::auth
