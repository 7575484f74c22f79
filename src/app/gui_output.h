#pragma once

#include "app/events.h"
#include "app/question.h"
#include "auth/sign_in_prompts.h"
#include "common/output.h"
#include "common/questions.h"
#include "launcher/packages/prompts.h"
#include "platform/mutex.h"

namespace zorv::app {

class BackState;

/// The output of every operation: messages go to the log and the interface, and questions to the player.
class GuiOutput final : public LauncherOutput,
                        public Questions,
                        public auth::SignInPrompts,
                        public launcher::PackagePrompts {
public:
    struct Options {
        RunId run = RunId::None;
        /// With one, error messages also become toasts of this title.
        std::optional<WindowSaying> error_title{};
        /// A plugin is acting for the player: its successes become toasts too, and its errors are quoted.
        bool relays_plugin = false;
    };

    explicit GuiOutput(BackState& back) : back_{back} {}
    GuiOutput(BackState& back, Options options) : back_{back}, options_{std::move(options)} {}

    void display_text(std::string text, MessageLevel level) override;
    void display_message(Message message) override;
    /// One toast that offers to disable it, in place of the error toast.
    void display_missing_plugin(std::string_view id) override;
    void end_process() override;
    void end_section() override;

    std::unique_ptr<LauncherOutput> boxed_clone() const override;

    bool prompt_yes_no(bool default_answer, const MessageContents& question,
                       const std::stop_token& stop) override;
    std::string prompt_password(const MessageContents& question, const std::stop_token& stop) override;
    void prompt_manual_files(const std::vector<ManualFile>& files, const std::stop_token& stop) override;
    std::unique_ptr<Questions> clone_questions() const override;

    void display_microsoft_login(std::string_view url, std::string_view code) override;
    void sign_in_finished() override;
    std::string prompt_account_passkey(const MessageContents& question, std::string_view account_id,
                                       const std::stop_token& stop) override;
    void passkey_accepted(std::string_view account_id) override;

    void display_resolution_error(const pkg::ResolutionError& error, std::string_view instance_id) override;
    bool confirm_package_changes(const std::vector<launcher::PackageChange>& changes,
                                 std::string_view instance_id, const std::stop_token& stop) override;

    /// The work of one run, which reports here and asks here.
    Job job(std::stop_token stop) { return {*this, *this, std::move(stop)}; }

private:
    bool is_attended() const;
    void note(std::string text);
    Question::Answer ask(Question::Prompt prompt, const std::stop_token& stop);
    void require_manual_files(const std::vector<ManualFile>& files);

    BackState& back_;
    const Options options_{};
    Mutex passkey_mutex_;
    /// The account and the passkey last given for it, until that is accepted.
    std::optional<std::pair<std::string, std::string>> unproven_passkey_ ZORV_GUARDED_BY(passkey_mutex_);
};

} // namespace zorv::app
