#pragma once

#include "auth/custom_auth.h"

namespace zorv::plugin {
class PluginManager;
}

namespace zorv::launcher {

/// Serves plugin-defined accounts through the hooks of the same names. Every plugin that declares one is
/// called and awaited, and what they print is dropped. The `plugins` must outlive it.
class PluginAuthFunctions final : public auth::CustomAuthFunctions {
public:
    explicit PluginAuthFunctions(const plugin::PluginManager& plugins) : plugins_{plugins} {}

    /// The last plugin that says it has handled the account decides.
    std::optional<auth::MinecraftUserProfile> handle_auth(const auth::Account& account,
                                                          const std::stop_token& stop) const override;
    auth::Cosmetics get_account_cosmetics(const auth::Account& account,
                                          const std::stop_token& stop) const override;
    void upload_skin(const auth::Account& account, std::string_view image, auth::SkinVariant variant,
                     const std::stop_token& stop) const override;
    void activate_cape(const auth::Account& account, const std::optional<std::string>& cape_id,
                       const std::stop_token& stop) const override;

private:
    const plugin::PluginManager& plugins_;
};

} // namespace zorv::launcher
