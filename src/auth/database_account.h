#pragma once

#include "auth/keypair.h"
#include "auth/sign_in_prompts.h"
#include "base/json/form.h"
#include "common/job.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zorv::auth {

/// The part of a login that is never stored in the clear. Times are seconds since the Unix epoch.
struct SensitiveAccountInfo {
    std::optional<std::string> refresh_token;
    std::optional<std::string> xbox_uid;
    std::optional<Keypair> keypair;
    std::optional<std::string> access_token;
    std::optional<std::uint64_t> access_token_expires;

    bool operator==(const SensitiveAccountInfo&) const = default;
};

/// Hexadecimal blocks, encrypted under the entry's passkey.
using EncryptedInfo = std::vector<std::string>;
/// Hexadecimal digits, protected for the current user.
using ProtectedInfo = std::string;

/// Nothing once logged out. Only old files hold the information as it is.
using SensitiveAccountInfoSerialized =
    std::variant<std::monostate, SensitiveAccountInfo, EncryptedInfo, ProtectedInfo>;

struct PasskeyInfo {
    /// See `PasskeyKey::stored_form`.
    std::string public_key;
};

/// The stored login of one Microsoft account.
struct DatabaseAccount {
    std::string id;
    std::string username;
    std::string uuid;
    /// From this second on, a new sign-in is needed.
    std::uint64_t expires = 0;
    SensitiveAccountInfoSerialized sensitive;
    std::optional<PasskeyInfo> passkey;

    bool is_logged_out() const { return std::holds_alternative<std::monostate>(sensitive); }

    /// Encrypts `info` under the entry's passkey or, without one, for the current user.
    void set_sensitive_info(const SensitiveAccountInfo& info, const std::filesystem::path& auth_folder);
    /// Asks for the passkey, up to three times, if the entry has one.
    SensitiveAccountInfo get_sensitive_info(const std::filesystem::path& auth_folder, SignInPrompts& prompts,
                                            const Job& job) const;
};

/// Says in the log where the key that protects logins without a passkey is kept, moving it there first
/// if it has yet to move.
void log_user_protection(const std::filesystem::path& auth_folder, LauncherOutput& output);

json::Form<SensitiveAccountInfo> describe(json::Tag<SensitiveAccountInfo>);
json::Form<SensitiveAccountInfoSerialized> describe(json::Tag<SensitiveAccountInfoSerialized>);
json::Form<PasskeyInfo> describe(json::Tag<PasskeyInfo>);
json::Form<DatabaseAccount> describe(json::Tag<DatabaseAccount>);

} // namespace zorv::auth
