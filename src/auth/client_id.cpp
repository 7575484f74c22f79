/*
 * Hands out the client id fixed when the program is built.
 */
#include "auth/client_id.h"

namespace zorv::auth {

std::string_view built_in_client_id() {
    return ZORV_MS_CLIENT_ID;
}

} // namespace zorv::auth
