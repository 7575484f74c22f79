#pragma once

#include "base/error.h"
#include "common/message.h"
#include "common/questions.h"
#include "common/translation.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zorv {

/// How long work reports to the player: messages and the marks around its steps. What it asks is
/// `Questions`.
///
/// Implementations may be called from several threads at once.
class LauncherOutput {
public:
    virtual ~LauncherOutput() = default;

    virtual void display_text(std::string text, MessageLevel level) = 0;
    /// By default, `display_text` of the plain rendering.
    virtual void display_message(Message message);
    /// An enabled plugin whose files are not there.
    virtual void display_missing_plugin(std::string_view id);

    // `ProcessScope` and `SectionScope` keep these in pairs.
    virtual void start_process() {}
    virtual void end_process() {}
    virtual void start_section() {}
    virtual void end_section() {}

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
class NoOpOutput final : public LauncherOutput, public Questions {
public:
    void display_text(std::string /*text*/, MessageLevel /*level*/) override {}
    std::unique_ptr<LauncherOutput> boxed_clone() const override;
    std::unique_ptr<Questions> clone_questions() const override;
};

/// Shows each text that it is given as a warning: how work below, which knows no output, tells the player.
inline std::function<void(std::string)> warnings_to(LauncherOutput& output) {
    return [&output](std::string text) { output.show(TextKind::Warning, std::move(text)); };
}

/// Runs `work`; a failure is shown as a warning under `context`, and the caller goes on.
template <std::invocable Work>
void warn_on_failure(LauncherOutput& output, std::string_view context, Work&& work) {
    if (const auto failure = attempt(std::forward<Work>(work)))
        output.display_important(
            MessageContents::failure(TextKind::Warning, failure->under(std::string{context})));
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
