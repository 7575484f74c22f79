/*
 * Maps a key pair to JSON; both keys are required, and each may also appear under its camel-case
 * alias.
 */
#include "auth/keypair.h"

#include "base/json/record.h"

namespace zorv::auth {

json::Form<Keypair> describe(json::Tag<Keypair>) {
    return json::record("Keypair",
                        json::required("private_key", &Keypair::private_key).alias("privateKey"),
                        json::required("public_key", &Keypair::public_key).alias("publicKey"));
}

} // namespace zorv::auth
