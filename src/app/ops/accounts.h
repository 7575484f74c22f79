#pragma once

#include "app/operation.h"
#include "auth/account.h"
#include "common/window_text.h"

namespace zorv::app {

/// What the interface may know of an account: no token and no key.
struct AccountInfo {
    std::string id;
    std::string kind;
    /// Known while the account is signed in.
    std::optional<std::string> username;
    std::optional<std::string> uuid;
    /// The configuration's `default_account`, which plays when the player has chosen none.
    bool is_default = false;

    bool is_microsoft() const { return kind == auth::microsoft_kind; }
    bool operator==(const AccountInfo&) const = default;
};

/// By id. Starts no sign-in and asks no question.
struct FetchAccounts {
    static constexpr auto depends_on = InvalidateTarget::Accounts | InvalidateTarget::Plugins;
    std::vector<AccountInfo> run(Context& context) const;
    bool operator==(const FetchAccounts&) const = default;
};

/// Adds the account and makes it the current one, without signing it in.
struct CreateAccount {
    std::string id;
    std::string kind{auth::microsoft_kind};

    void run(Context& context) const;
    Reporting reporting() const {
        return {.toasts = Toasts::said(saying(window_msg::FailedToAddAccount)),
                .changes = InvalidateTarget::Accounts};
    }
};

/// Signs the account in afresh and makes it the current one.
struct LoginAccount {
    std::string id;

    void run(Context& context) const;
    Reporting reporting() const {
        return {.task = TaskKind{TaskKind::LoginAccount}, .changes = InvalidateTarget::Accounts};
    }
};

struct LogoutAccount {
    std::string id;

    void run(Context& context) const;
    Reporting reporting() const {
        return {.toasts = Toasts::said(saying(window_msg::FailedToLogOut)),
                .changes = InvalidateTarget::Accounts};
    }
};

/// Removes the account with its stored login.
struct DeleteAccount {
    std::string id;

    void run(Context& context) const;
    Reporting reporting() const {
        return {.toasts = Toasts::said(saying(window_msg::FailedToDeleteAccount)),
                .changes = InvalidateTarget::Accounts};
    }
};

/// Signs in a first Microsoft account, and adds it only once that has worked.
struct OnboardAccount {
    void run(Context& context) const;
    Reporting reporting() const {
        return {.task = TaskKind{TaskKind::LoginFirstAccount}, .changes = InvalidateTarget::Accounts};
    }
};

} // namespace zorv::app
