#include "launcher/plugin_services/auth.h"

#include "base/error.h"
#include "base/text.h"
#include "plugin/hooks.h"
#include "plugin/manager.h"

namespace zorv::launcher {
namespace {

namespace hooks = plugin::hooks;

template <class Argument, class Result>
std::vector<Result> ask_all(const plugin::PluginManager& plugins, const plugin::Hook<Argument, Result>& hook,
                            const std::type_identity_t<Argument>& argument, std::string_view context,
                            const std::stop_token& stop) {
    NoOpOutput silent;
    const Job job{silent, silent, stop};
    // Also over an answer that does not read, so that the failure says which hook it came from.
    return with_context(context, [&] { return plugins.call(hook, argument, job).all_results(job); });
}

} // namespace

std::optional<auth::MinecraftUserProfile>
PluginAuthFunctions::handle_auth(const auth::Account& account, const std::stop_token& stop) const {
    NoOpOutput silent;
    const Job job{silent, silent, stop};
    std::optional<auth::MinecraftUserProfile> profile;
    std::vector<std::string> asked;
    with_context("Failed to call handle auth hook", [&] {
        for (auto& handle : plugins_.call(hooks::handle_auth, {account.id, account.kind}, job)) {
            asked.push_back(handle.plugin_id());
            if (auto answer = handle.result(job); answer.handled)
                profile = std::move(answer.profile);
        }
    });
    // Else the game would start under an empty name.
    if (asked.empty())
        fail("No plugin signs in accounts of type {}", account.kind);
    if (!profile || profile->name.empty())
        fail("{} {} did not sign account {} in: no answer to handle_auth gave a player's profile",
             asked.size() == 1 ? "Plugin" : "Plugins",
             join(asked, ", "),
             account.id);
    return profile;
}

auth::Cosmetics PluginAuthFunctions::get_account_cosmetics(const auth::Account& account,
                                                           const std::stop_token& stop) const {
    auth::Cosmetics all;
    for (auto& answer : ask_all(plugins_,
                                hooks::get_account_cosmetics,
                                {account.id, account.kind},
                                "Failed to call get cosmetics hook",
                                stop)) {
        std::ranges::move(answer.skins, std::back_inserter(all.skins));
        std::ranges::move(answer.capes, std::back_inserter(all.capes));
    }
    return all;
}

void PluginAuthFunctions::upload_skin(const auth::Account& account, std::string_view image,
                                      auth::SkinVariant variant, const std::stop_token& stop) const {
    ask_all(plugins_,
            hooks::upload_skin,
            {account.id, account.kind, {image.begin(), image.end()}, variant},
            "Failed to call upload skin hook",
            stop);
}

void PluginAuthFunctions::activate_cape(const auth::Account& account,
                                        const std::optional<std::string>& cape_id,
                                        const std::stop_token& stop) const {
    ask_all(plugins_,
            hooks::activate_cape,
            {account.id, account.kind, cape_id},
            "Failed to call activate cape hook",
            stop);
}

} // namespace zorv::launcher
