#pragma once

#include <string_view>

namespace zorv::auth {

/// Stands in for the id of a build that was given none. Microsoft refuses it.
inline constexpr std::string_view unregistered_client_id = "00000000-0000-0000-0000-000000000000";

/// The Microsoft application id of this build: its setting `ZORV_MS_CLIENT_ID`.
std::string_view built_in_client_id();

} // namespace zorv::auth
