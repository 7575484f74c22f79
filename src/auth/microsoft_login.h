#pragma once

#include "auth/database_account.h"
#include "auth/oauth.h"
#include "auth/sign_in_prompts.h"
#include "common/job.h"

#include <filesystem>
#include <string_view>

namespace zorv::auth {

/// An entry of the database with its sensitive part opened.
struct MicrosoftLogin {
    DatabaseAccount entry;
    SensitiveAccountInfo secrets;
};

/// A login with an access token that is good now: the stored one while it is fresh, else a refreshed one,
/// else that of a new sign-in. The database changes only when one of these has fully succeeded.
MicrosoftLogin get_online_login(std::string_view id, const OAuthClient& oauth,
                                const std::filesystem::path& auth_folder, SignInPrompts& prompts,
                                const Job& job);

/// The stored login as it is, however stale its access token.
MicrosoftLogin get_offline_login(std::string_view id, const std::filesystem::path& auth_folder,
                                 SignInPrompts& prompts, const Job& job);

} // namespace zorv::auth
