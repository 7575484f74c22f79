#pragma once

namespace zorv::auth {

/// What to do about a refusal of the sign-in's services that a new sign-in may mend, such as a login that
/// was withdrawn meanwhile.
inline constexpr const char* advice_to_sign_in_again = "Sign in again, and if it lasts, try again later";

/// What to do about a service that does not allow this copy of the launcher, whatever account signs in: only
/// a build that it allows mends it.
inline constexpr const char* advice_for_a_copy_not_allowed =
    "Signing in again will not help: look for an update of the launcher, or ask whoever built this copy";

} // namespace zorv::auth
