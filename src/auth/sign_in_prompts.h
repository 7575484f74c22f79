#pragma once

#include "common/job.h"

#include <stop_token>
#include <string>
#include <string_view>

namespace zorv::auth {

/// What signing in shows the player beside its messages, and asks of them. May be called from several
/// threads at once; a question blocks until it is answered or its stop token is triggered.
class SignInPrompts {
public:
    virtual ~SignInPrompts() = default;

    /// Where to enter the code of a new Microsoft sign-in. Not for the log: whoever has the code can use it.
    virtual void display_microsoft_login(std::string_view url, std::string_view code) = 0;
    /// A sign-in has finished, so whatever showed its code may close.
    virtual void sign_in_finished() {}
    /// The passkey that opens the account's stored logins.
    virtual std::string prompt_account_passkey(const MessageContents& question, std::string_view account_id,
                                               const std::stop_token& stop) = 0;
    /// The passkey last given for the account opened its logins, so it may be remembered.
    virtual void passkey_accepted(std::string_view /*account_id*/) {}

protected:
    SignInPrompts() = default;
    SignInPrompts(const SignInPrompts&) = default;
    SignInPrompts& operator=(const SignInPrompts&) = default;
};

/// Shows the code among the job's messages, and asks the job's questions for the passkey as a password.
class ReportedSignIn final : public SignInPrompts {
public:
    explicit ReportedSignIn(const Job& job) : output_{job.output}, questions_{job.questions} {}

    void display_microsoft_login(std::string_view url, std::string_view code) override;
    std::string prompt_account_passkey(const MessageContents& question, std::string_view account_id,
                                       const std::stop_token& stop) override;

private:
    LauncherOutput& output_;
    Questions& questions_;
};

/// "Open this link ..." with the address, and "and enter the code" with the code.
void show_microsoft_login(LauncherOutput& output, std::string_view url, std::string_view code);

} // namespace zorv::auth
