#include "auth/sign_in_prompts.h"

namespace zorv::auth {

void ReportedSignIn::display_microsoft_login(std::string_view url, std::string_view code) {
    show_microsoft_login(output_, url, code);
}

std::string ReportedSignIn::prompt_account_passkey(const MessageContents& question,
                                                   std::string_view /*account_id*/,
                                                   const std::stop_token& stop) {
    return questions_.prompt_password(question, stop);
}

void show_microsoft_login(LauncherOutput& output, std::string_view url, std::string_view code) {
    output.display_important(
        MessageContents::property("Open this link in your web browser if it has not opened already",
                                  MessageContents::text(TextKind::Hyperlink, std::string{url})));
    output.display_important(MessageContents::property(
        "and enter the code", MessageContents::text(TextKind::Copyable, std::string{code})));
}

} // namespace zorv::auth
