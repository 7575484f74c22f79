#pragma once

#include "platform/utf8.h"

#include <string>
#include <string_view>

namespace zorv::platform {

/// Encrypts `secret` so that only the current user can read it back. Windows ties it to the user's
/// logon; Linux to a random key in `key_file`, which is created, private, on first use.
std::string protect_for_user(std::string_view secret, const fs::path& key_file);

/// Fails for another user's data and for data that was changed.
std::string unprotect_for_user(std::string_view sealed, const fs::path& key_file);

} // namespace zorv::platform
