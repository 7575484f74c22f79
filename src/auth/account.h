#pragma once

#include "auth/keypair.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zorv::auth {

inline constexpr std::string_view microsoft_kind = "microsoft";

/// One of the player's accounts. All but its id and kind is filled in by authentication.
struct Account {
    std::string id;
    /// `microsoft_kind`, or a kind that a plugin defines.
    std::string kind{microsoft_kind};

    std::optional<std::string> username;
    std::optional<std::string> uuid;
    std::optional<std::string> access_token;
    std::optional<std::string> xbox_uid;
    std::optional<Keypair> keypair;

    bool is_microsoft() const { return kind == microsoft_kind; }

    /// Whether this object holds all that a launch needs.
    bool is_authenticated() const;

    /// Whether the database in `auth_folder` holds a login that is neither expired nor logged out. Plugins
    /// keep their own logins, so their accounts always count as logged in.
    bool is_logged_in(const std::filesystem::path& auth_folder) const;

    bool needs_authentication(const std::filesystem::path& auth_folder) const {
        return !is_authenticated() || !is_logged_in(auth_folder);
    }

    bool operator==(const Account&) const = default;
};

/// Forgets the account's stored tokens and keys, so that its next authentication is a new sign-in. The file
/// is written even where there was nothing to forget.
void logout_account(std::string_view id, const std::filesystem::path& auth_folder);

} // namespace zorv::auth
