#pragma once

#include "app/invalidation.h"
#include "app/task_kind.h"
#include "common/message.h"
#include "platform/mutex.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace zorv::app {

class Question;

/// One run of an operation. Two runs of the same kind of task differ in it.
enum class RunId : std::uint64_t { None };

namespace event {

struct Invalidate {
    InvalidateTarget target;
};

struct SuccessToast {
    std::string text;
    /// The text again, for the window to say in its language.
    std::optional<WindowSaying> saying{};
};

/// A button on an error toast that disables the plugin named there.
struct DisablePluginOffer {
    std::string id;
};

struct ErrorToast {
    std::string title;
    std::string body;
    std::optional<DisablePluginOffer> offer{};
    /// The innermost message of the error, which tends to say what went wrong; empty when the title says all.
    std::string cause{};
    /// The title again, for the window to say in its language.
    std::optional<WindowSaying> title_saying{};
};

struct Message {
    MessageContents contents;
    RunId run;
};

struct TaskStarted {
    TaskKind kind;
    RunId run;
};

/// Follows every `TaskStarted`, once.
struct TaskFinished {
    TaskKind kind;
    RunId run;
    bool succeeded;
};

struct ProcessEnded {
    RunId run;
};

/// A game that this launcher followed has failed: it exited with another code than 0, and not by a Kill.
struct GameFailed {
    std::string instance;
    int exit_code;
    /// The end of what it wrote, which tends to say why.
    std::string last_output{};
    /// What tells its log from those of other runs; none when it wrote none.
    std::optional<std::string> log_digest{};
};

/// An update of an instance, on its own or for a launch, failed with one of its packages.
struct PackageFailed {
    std::string instance;
    /// As `PkgRequest::text` gives it.
    std::string package;
    /// As `cause_sentence` gives it, with the package first.
    std::string cause;
};

struct SectionEnded {
    RunId run;
};

struct MicrosoftLogin {
    std::string url;
    std::string code;
    RunId run;
};

struct AuthenticationSuccessful {
    RunId run;
};

struct QuestionAsked {
    std::shared_ptr<Question> question;
};

/// Follows every `QuestionAsked`: it has been answered, or its task no longer waits.
struct QuestionClosed {
    std::shared_ptr<Question> question;
};

/// How much of the launcher's own update has been downloaded, from 0 to 1.
struct UpdateProgress {
    double fraction;
};

} // namespace event

using OutputEvent =
    std::variant<event::Invalidate, event::SuccessToast, event::ErrorToast, event::Message,
                 event::TaskStarted, event::TaskFinished, event::ProcessEnded, event::SectionEnded,
                 event::MicrosoftLogin, event::AuthenticationSuccessful, event::QuestionAsked,
                 event::QuestionClosed, event::UpdateProgress, event::GameFailed, event::PackageFailed>;

/// The back end's only way to the interface. No event is ever dropped on the way.
class EventChannel {
public:
    /// Called on the sender's thread, for one event at a time. It must be quick and must not send.
    using Listener = std::function<void(const OutputEvent&)>;

    /// Replaces the listener. Once this returns, the old one is not being called and will not be again.
    void listen(Listener listener) {
        const MutexLock lock{mutex_};
        listener_ = std::move(listener);
    }

    void send(const OutputEvent& event) {
        const MutexLock lock{mutex_};
        if (listener_)
            listener_(event);
    }

private:
    Mutex mutex_;
    Listener listener_ ZORV_GUARDED_BY(mutex_);
};

} // namespace zorv::app
