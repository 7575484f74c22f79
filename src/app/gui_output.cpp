/*
 * Turns what an operation says and asks into events for the interface, with the log and standard
 * output beside them. Messages go one way: logged, shown as toasts where the options ask for it,
 * and sent on under the run's id. Questions go through `ask`, which sends the question and blocks
 * the operation's thread until it is answered or the run is stopped. With nobody attending, no
 * question is sent: each prompt falls back to a default, the terminal or a failure. Passkeys are
 * held as unproven between `prompt_account_passkey` and `passkey_accepted`.
 */
#include "app/gui_output.h"

#include "app/back_state.h"
#include "app/operation.h"
#include "base/error.h"
#include "base/safe_paths.h"
#include "common/window_text.h"
#include "platform/console.h"
#include "platform/mutex.h"

#include <fmt/format.h>

#include <algorithm>

namespace zorv::app {

void GuiOutput::display_text(std::string text, MessageLevel /*level*/) {
    platform::write_standard_output(text + '\n');
    back_.events.send(event::Message{MessageContents::simple(std::move(text)), options_.run});
}

void GuiOutput::display_message(Message message) {
    // Logged before anything else, because the contents are moved into the last event below.
    // `success` and `error` point into them too, so that move has to stay last.
    back_.logger.log(message);
    const auto* success = message.contents.text_if(TextKind::Success);
    if (success && options_.relays_plugin)
        back_.events.send(event::SuccessToast{*success});
    const auto* error = message.contents.text_if(TextKind::Error);
    if (error && options_.error_title) {
        auto title = window_text(*options_.error_title, false);
        // As an operation's toast says it, where the text reports a failure.
        const auto* failure = message.contents.failure_if(TextKind::Error);
        // Worked out before the toast is built, which moves `title` away.
        auto cause = failure ? cause_sentence(failure->under(title)) : std::string{};
        // With `relays_plugin` the text is put in quotes and escaped, so a line break in it shows
        // as `\n` rather than breaking the toast.
        back_.events.send(event::ErrorToast{std::move(title),
                                            options_.relays_plugin ? fmt::format("{:?}", *error) : *error,
                                            {},
                                            std::move(cause),
                                            options_.error_title});
    }
    back_.events.send(event::Message{std::move(message.contents), options_.run});
}

void GuiOutput::display_microsoft_login(std::string_view url, std::string_view code) {
    note("Prompting for Microsoft auth");
    TerminalOutput terminal;
    if (is_attended())
        back_.events.send(event::MicrosoftLogin{std::string{url}, std::string{code}, options_.run});
    else
        // Not the log: whoever has the code can use it.
        auth::show_microsoft_login(terminal, url, code);
}

void GuiOutput::display_resolution_error(const pkg::ResolutionError& error, std::string_view instance_id) {
    back_.logger.log(TextKind::Simple, "Package resolution error: " + error.text(), MessageLevel::Important);
    const auto title = in_english(window_msg::PackageResolutionFailed);
    back_.events.send(
        event::ErrorToast{title,
                          in_english(window_msg::InstanceFailedToResolvePackages, ph::instance = instance_id),
                          {},
                          cause_sentence(error.failure().under(title)),
                          saying(window_msg::PackageResolutionFailed)});
    // One error is kept for each instance, the newest replacing the one before.
    // `Context::forget_resolution_error` takes it out again.
    const auto store = [&](LauncherData& data) {
        data.last_resolution_errors[std::string{instance_id}] = error;
    };
    ignore_failure("the resolution error is shown either way, and only its record for the next start is lost",
                   [&] {
                       // Not worth replacing a damaged file for, which the player may yet repair.
                       back_.change_launcher_data(store, json::IfDamaged::refuse());
                   });
}

void GuiOutput::display_missing_plugin(std::string_view id) {
    auto text = LauncherOutput::text(msg::PluginFilesNotFound, ph::plugin = id);
    back_.logger.log(TextKind::Error, text, MessageLevel::Important);
    // Unlike an error in `display_message`, this one gets a toast even when the options give no
    // title, because the toast carries the offer to disable the plugin.
    const auto title = options_.error_title.value_or(saying(window_msg::FailedToLoadPlugins));
    back_.events.send(event::ErrorToast{
        window_text(title, false), text, event::DisablePluginOffer{std::string{id}}, text, title});
    back_.events.send(event::Message{MessageContents::text(TextKind::Error, std::move(text)), options_.run});
}

void GuiOutput::end_process() {
    back_.events.send(event::ProcessEnded{options_.run});
}

void GuiOutput::end_section() {
    back_.events.send(event::SectionEnded{options_.run});
}

bool GuiOutput::prompt_yes_no(bool default_answer, const MessageContents& question,
                              const std::stop_token& stop) {
    // With nobody to answer, the caller's default decides, so it has to be an answer that the
    // caller can act on unasked.
    if (!is_attended())
        return default_answer;
    platform::write_standard_output("Starting yes no prompt\n");
    return ask(YesNoPrompt{question.default_format()}, stop).accepted;
}

std::string GuiOutput::prompt_password(const MessageContents& question, const std::stop_token& stop) {
    if (!is_attended())
        return Questions::prompt_password(question, stop);
    note("Prompting for password");
    auto answer = ask(PasswordPrompt{question.default_format()}, stop);
    // Not a failure, which would only bring the question up again.
    if (!answer.accepted)
        throw Error::cancellation();
    return std::move(answer.text);
}

// Hands out a remembered passkey if there is one, else asks, and holds either as unproven. If the
// remembered one is wrong, the caller asks again: the passkey is then forgotten, nothing is found
// for the account, and the player is prompted. An accepted passkey must be reported through
// `passkey_accepted` before the next request, even one for another account, or it is forgotten as
// refused.
std::string GuiOutput::prompt_account_passkey(const MessageContents& question, std::string_view account_id,
                                              const std::stop_token& stop) {
    const std::string account{account_id};
    MutexLock lock{passkey_mutex_};
    // Being asked again means that the last answer was wrong.
    if (const auto refused = std::exchange(unproven_passkey_, {}))
        back_.passkeys.forget(refused->first);
    // The player may take any time to answer, and `passkey_accepted` needs the same mutex, so it
    // is not held during the prompt.
    lock.unlock();

    const auto known = back_.passkeys.find(account);
    auto passkey = known ? *known : prompt_password(question, stop);
    lock.lock();
    // A remembered passkey is entered here as well, since it too may turn out to be wrong.
    // `unproven_passkey_` was emptied above.
    unproven_passkey_.emplace(account, passkey);
    return passkey;
}

bool GuiOutput::confirm_package_changes(const std::vector<launcher::PackageChange>& changes,
                                        std::string_view instance_id, const std::stop_token& stop) {
    if (!is_attended()) {
        // Listed for the player, and refused, which reads as if they had refused unless it says why.
        launcher::ReportedPackagePrompts{job(stop)}.confirm_package_changes(changes, instance_id, stop);
        fail("The package changes of instance {0} need confirming once in the window: open the launcher, "
             "play {0} there and confirm them. Nothing has been changed.",
             instance_id);
    }
    note("Prompting for package diffs");
    return ask(PackageChangesPrompt{changes}, stop).accepted;
}

void GuiOutput::prompt_manual_files(const std::vector<ManualFile>& files, const std::stop_token& stop) {
    // Nobody can be asked to fetch the files, but they may be in the downloads folder already, and
    // then the operation goes on.
    if (!is_attended())
        return require_manual_files(files);
    note("Prompting for manual files");
    if (!ask(ManualFilesPrompt{files}, stop).accepted)
        fail("Manual files prompt was rejected by user");
}

void GuiOutput::require_manual_files(const std::vector<ManualFile>& files) {
    const auto folder = downloads_dir();
    const auto present = present_manual_files(folder, files);
    // Collects every missing file before failing, so that one error names them all: of three files
    // with one present, it lists two, each with its address.
    std::string missing;
    for (const auto& file : files)
        if (std::ranges::find(present, file.filename) == present.end())
            missing += fmt::format("\n - {}: {}", file.filename, file.url);
    if (!missing.empty())
        fail("These files must be downloaded by hand into {}:{}", to_utf8(folder), missing);
}

void GuiOutput::sign_in_finished() {
    back_.events.send(event::AuthenticationSuccessful{options_.run});
}

void GuiOutput::passkey_accepted(std::string_view account_id) {
    const MutexLock lock{passkey_mutex_};
    // Remembered only if the account is the one that the passkey was given for. It stops being
    // unproven either way, so the next request does not take it for refused.
    if (unproven_passkey_ && unproven_passkey_->first == account_id)
        back_.passkeys.remember(unproven_passkey_->first, std::move(unproven_passkey_->second));
    unproven_passkey_.reset();
}

std::unique_ptr<LauncherOutput> GuiOutput::boxed_clone() const {
    // Only `back_` is passed on: the clone does not take over this output's run id, its toast
    // options or a passkey still unproven.
    return std::make_unique<GuiOutput>(back_);
}

std::unique_ptr<Questions> GuiOutput::clone_questions() const {
    // Remembered passkeys are reached through `back_` and so are shared with the clone.
    return std::make_unique<GuiOutput>(back_);
}

bool GuiOutput::is_attended() const {
    return back_.attendance == Attendance::Attended;
}

void GuiOutput::note(std::string text) {
    back_.logger.log(TextKind::Simple, std::move(text), MessageLevel::Debug);
}

Question::Answer GuiOutput::ask(Question::Prompt prompt, const std::stop_token& stop) {
    const auto question = std::make_shared<Question>(std::move(prompt));
    back_.events.send(event::QuestionAsked{question});
    auto answer = question->await_answer(stop);
    // Sent before the check for a stop, which throws: otherwise the interface would go on showing
    // a question that nobody waits for. The check also keeps an answer from a stopped run from
    // being taken for the player's.
    back_.events.send(event::QuestionClosed{question});
    throw_if_cancelled(stop);
    return answer;
}

} // namespace zorv::app
