#pragma once

#include "base/error.h"
#include "common/manual_file.h"
#include "common/message.h"
#include "common/package_change.h"
#include "common/resolution_error.h"
#include "common/translation.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

/// How long work talks to the player: messages, the marks around its steps, and questions.
///
/// Implementations may be called from several threads at once. A question blocks until it is
/// answered, and throws the cancellation error once its stop token is triggered.
class LauncherOutput {
public:
    virtual ~LauncherOutput() = default;

    virtual void display_text(std::string text, MessageLevel level) = 0;
    /// By default, `display_text` of the plain rendering.
    virtual void display_message(Message message);
    virtual void display_microsoft_login(std::string_view url, std::string_view code);
    virtual void display_resolution_error(const ResolutionError& error, std::string_view instance_id);
    /// An enabled plugin whose files are not there.
    virtual void display_missing_plugin(std::string_view id);

    // `ProcessScope` and `SectionScope` keep these in pairs.
    virtual void start_process() {}
    virtual void end_process() {}
    virtual void start_section() {}
    virtual void end_section() {}

    /// By default, answers `default_answer` without asking.
    virtual bool prompt_yes_no(bool default_answer, const MessageContents& question,
                               const std::stop_token& stop);
    /// By default, fails.
    virtual std::string prompt_password(const MessageContents& question, const std::stop_token& stop);
    virtual std::string prompt_new_password(const MessageContents& question, const std::stop_token& stop);
    virtual std::string prompt_account_passkey(const MessageContents& question, std::string_view account_id,
                                               const std::stop_token& stop);
    /// The changes to the packages of one instance. By default, lists them and asks `prompt_yes_no`,
    /// defaulting to no.
    virtual bool confirm_package_changes(const std::vector<PackageChange>& changes,
                                         std::string_view instance_id, const std::stop_token& stop);
    /// Returns once all the files are in the Downloads folder. By default, waits for them silently.
    virtual void prompt_manual_files(const std::vector<ManualFile>& files, const std::stop_token& stop);

    /// A sign-in has finished, so whatever showed its code may close.
    virtual void sign_in_finished() {}
    /// The passkey last given for the account opened its logins, so it may be remembered.
    virtual void passkey_accepted(std::string_view /*account_id*/) {}

    /// The key's text, with its placeholders still in it. By default, the English one.
    std::string translate(TranslationKey key) const;

    /// An output that writes where this one does and may outlive it.
    virtual std::unique_ptr<LauncherOutput> boxed_clone() const = 0;

    void display_important(MessageContents contents);
    void display_debug(MessageContents contents);
    void display_trace(MessageContents contents);

    /// The message's text with its placeholders filled: `text(msg::PackagesInstalled, ph::count = 3)`.
    template <PlaceholderName... Names, PlaceholderName... Given>
    std::string text(const OutputMessage<Names...>& message, const PlaceholderValue<Given>&... values) const {
        return fill_declared(message, translate(message.key), values...);
    }

    /// As `text`, but filling one placeholder after the other, in the order given.
    template <PlaceholderName... Names, PlaceholderName... Given>
    std::string text_in_turn(const OutputMessage<Names...>& message,
                             const PlaceholderValue<Given>&... values) const {
        return fill_declared_in_turn(message, translate(message.key), values...);
    }

    /// Shows one text: `show(TextKind::Warning, "...")`.
    void show(TextKind kind, std::string text, MessageLevel level = MessageLevel::Important);
    /// Shows one message, at level Important: `show(TextKind::Success, msg::PackagesInstalled, ph::count =
    /// 3)`.
    template <PlaceholderName... Names, PlaceholderName... Given>
    void show(TextKind kind, const OutputMessage<Names...>& message,
              const PlaceholderValue<Given>&... values) {
        show(kind, text(message, values...));
    }
    /// Shows "[3/10] text".
    void show_progress(std::uint64_t done, std::uint64_t total, std::string text);

protected:
    LauncherOutput() = default;
    LauncherOutput(const LauncherOutput&) = default;
    LauncherOutput& operator=(const LauncherOutput&) = default;
};

/// Prints texts of at least a given level on standard output.
class TerminalOutput : public LauncherOutput {
public:
    explicit TerminalOutput(MessageLevel minimum = MessageLevel::Important) : minimum_{minimum} {}

    void display_text(std::string text, MessageLevel level) override;
    std::unique_ptr<LauncherOutput> boxed_clone() const override;

private:
    MessageLevel minimum_;
};

/// Shows nothing, and answers every question with its default.
class NoOpOutput final : public LauncherOutput {
public:
    void display_text(std::string /*text*/, MessageLevel /*level*/) override {}
    std::unique_ptr<LauncherOutput> boxed_clone() const override;
};

/// Runs `work`; a failure is shown as a warning under `context`, and the caller goes on.
template <std::invocable Work>
void warn_on_failure(LauncherOutput& output, std::string_view context, Work&& work) {
    if (const auto failure = attempt(std::forward<Work>(work)))
        output.show(TextKind::Warning, failure->under(std::string{context}).report());
}

/// Starts a process or a section of an output, and ends it however the scope is left.
template <auto Start, auto End>
class [[nodiscard]] OutputScope {
public:
    explicit OutputScope(LauncherOutput& output) : output_{output} { (output_.*Start)(); }
    ~OutputScope() { (output_.*End)(); }

    OutputScope(const OutputScope&) = delete;
    OutputScope& operator=(const OutputScope&) = delete;

private:
    LauncherOutput& output_;
};

using ProcessScope = OutputScope<&LauncherOutput::start_process, &LauncherOutput::end_process>;
using SectionScope = OutputScope<&LauncherOutput::start_section, &LauncherOutput::end_section>;

} // namespace zorv
