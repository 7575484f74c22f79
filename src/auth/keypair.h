#pragma once

#include "base/json/form.h"

#include <string>

namespace zorv::auth {

/// The player's key pair, as the certificates service hands it out.
struct Keypair {
    std::string private_key;
    std::string public_key;

    bool operator==(const Keypair&) const = default;
};

json::Form<Keypair> describe(json::Tag<Keypair>);

} // namespace zorv::auth
