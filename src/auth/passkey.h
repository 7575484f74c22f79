#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct evp_pkey_st;

namespace zorv::auth {

/// An RSA key of a database entry that is protected by a passkey. The entry stores the public half; the
/// private half is derived anew from what the player types. All of this is a file format: the same passkey
/// must give the same key for ever.
class PasskeyKey {
public:
    static PasskeyKey derive(std::string_view passkey);
    /// The public half, from its `stored_form`.
    static PasskeyKey from_stored(std::string_view digits);

    /// The modulus in hexadecimal, least significant byte first. The exponent is always 65537.
    std::string stored_form() const;

    /// One RSAES-PKCS1-v1_5 block for every 64 bytes.
    std::vector<std::string> encrypt(std::string_view plain) const;
    /// Needs a derived key.
    std::string decrypt(const std::vector<std::string>& blocks) const;

private:
    explicit PasskeyKey(std::shared_ptr<evp_pkey_st> key) : key_{std::move(key)} {}

    std::shared_ptr<evp_pkey_st> key_;
};

} // namespace zorv::auth
