#pragma once

#include "base/safe_paths.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace zorv {

enum class DigestKind { Sha1, Sha256, Sha512 };

/// A digest computed as the bytes arrive.
class Digest {
public:
    explicit Digest(DigestKind kind);

    void update(std::string_view bytes);
    /// The digest of all bytes so far, in lower-case hexadecimal.
    std::string hex() const;

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> context_;
};

std::string hex_digest(DigestKind kind, std::string_view bytes);
std::string hex_digest_of_file(DigestKind kind, const fs::path& file);

/// Two lower-case digits for each byte.
std::string to_hex(std::string_view bytes);
/// Reads either case; nothing for an odd length or any other character.
std::optional<std::string> from_hex(std::string_view digits);
/// As above, failing with what is wrong with the digits.
std::string decode_hex(std::string_view digits);

} // namespace zorv
