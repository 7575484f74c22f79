#pragma once

#include "common/paths.h"
#include "support/net/stand_in_web.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::test {

/// Answers for Microsoft's sign-in, Xbox Live and the game's services, which know one player. Each step
/// refuses a request that does not carry what the step before handed out. Unless told otherwise, the player
/// approves a sign-in at once. Any thread may use it.
class StandInMicrosoft {
public:
    static constexpr auto device_code_url =
        "https://login.microsoftonline.com/consumers/oauth2/v2.0/devicecode";
    static constexpr auto token_url = "https://login.microsoftonline.com/consumers/oauth2/v2.0/token";
    static constexpr auto xbox_user_url = "https://user.auth.xboxlive.com/user/authenticate";
    static constexpr auto xsts_url = "https://xsts.auth.xboxlive.com/xsts/authorize";
    static constexpr auto login_url = "https://api.minecraftservices.com/authentication/login_with_xbox";
    static constexpr auto profile_url = "https://api.minecraftservices.com/minecraft/profile";
    static constexpr auto certificates_url = "https://api.minecraftservices.com/player/certificates";

    static constexpr auto verification_uri = "https://www.microsoft.com/link";
    static constexpr auto user_code = "WXYZ1234";
    static constexpr auto player_name = "Wanderer";
    static constexpr auto player_uuid = "0123456789abcdef0123456789abcdef";
    /// The Xbox user id, which XSTS names `xid`.
    static constexpr auto xbox_uid = "2535400000000001";
    /// What the game login names `username`: an id of its own, neither the player's name nor the Xbox id.
    static constexpr auto login_username = "6c3e7f0a-9d41-4b2e-8f15-0a1b2c3d4e5f";
    /// Every token and key that is handed out contains this, so that a leak is easily found.
    static constexpr auto secret_mark = "s3cret";

    /// What it serves outlives this object.
    explicit StandInMicrosoft(StandInWeb& web);

    /// The next polls of a sign-in get these error codes, one each: "authorization_pending", "slow_down",
    /// "access_denied". The polling interval is zero.
    void refuse_polls(std::vector<std::string> codes);
    /// Sign-ins started from now on stay pending, polled once a second, until `approve`.
    void withhold_approval();
    void approve();

    /// The next refreshes are refused with these error codes, one each, as Microsoft words them.
    void refuse_refreshes(std::vector<std::string> codes);
    /// The game login's next `count` answers are 429s, without a body, and with `retry_after` where given.
    void keep_login_busy(int count, std::optional<std::string> retry_after = {});
    /// The next `count` answers of the step at `url` are `busy`, in place of the step's own.
    void keep_busy(std::string_view url, int count, WebAnswer busy);
    /// Runs once, when the next grant of a token arrives and before it is judged.
    void before_next_grant(std::function<void()> action);

    /// The game's access token that was handed out, or stored, last.
    std::string access_token() const;
    /// The refresh token that was handed out, or stored, last; every grant brings a new one, and each is good
    /// for one refresh.
    std::string refresh_token() const;
    /// Refresh tokens handed out so far are refused from now on.
    void revoke_logins();

    enum class Token { Fresh, Stale };
    /// Leaves the account in the database as an earlier sign-in would have.
    void store_login(const Paths& paths, std::string_view account_id, Token token = Token::Fresh);

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace zorv::test
