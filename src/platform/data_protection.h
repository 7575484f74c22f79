#pragma once

#include "platform/utf8.h"

#include <string>
#include <string_view>

namespace zorv::platform {

/// Encrypts `secret` so that only the current user can read it back. Windows ties it to the user's
/// logon. Linux uses a random key, kept in the desktop's secret store where it offers one, and else in
/// `key_file`, created private on first use. A key that is found in `key_file` while a store is there moves
/// into the store, and the file is removed once the store has given the key back.
std::string protect_for_user(std::string_view secret, const fs::path& key_file);

/// Fails with `std::errc::bad_message` for another user's data, data protected on another machine or under a
/// key that is gone, and data that was changed.
std::string unprotect_for_user(std::string_view sealed, const fs::path& key_file);

/// Where the key of the two is kept, as a sentence for the log. Moves the key as they would.
std::string user_protection_in_use(const fs::path& key_file);

} // namespace zorv::platform
