#pragma once

#include "auth/account.h"
#include "auth/profile.h"

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::auth {

struct Cosmetics {
    std::vector<Skin> skins;
    std::vector<Cape> capes;
};

/// Serves the accounts whose kind a plugin defines. May be called from several threads at once.
class CustomAuthFunctions {
public:
    virtual ~CustomAuthFunctions() = default;

    /// Nothing when nobody knows the account's kind.
    virtual std::optional<MinecraftUserProfile> handle_auth(const Account& account,
                                                            const std::stop_token& stop) const = 0;
    virtual Cosmetics get_account_cosmetics(const Account& account, const std::stop_token& stop) const = 0;
    virtual void upload_skin(const Account& account, std::string_view image, SkinVariant variant,
                             const std::stop_token& stop) const = 0;
    /// Without an id, takes the cape off.
    virtual void activate_cape(const Account& account, const std::optional<std::string>& cape_id,
                               const std::stop_token& stop) const = 0;
};

} // namespace zorv::auth
