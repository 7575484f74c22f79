#pragma once

#include "common/manual_file.h"
#include "launcher/packages/change.h"
#include "platform/mutex.h"

#include <condition_variable>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

namespace zorv::app {

struct YesNoPrompt {
    std::string question;
};

struct PasswordPrompt {
    std::string question;
};

struct PackageChangesPrompt {
    std::vector<launcher::PackageChange> changes;
};

/// To be accepted once all the files are in the Downloads folder.
struct ManualFilesPrompt {
    std::vector<ManualFile> files;
};

/// Something that a task waits to be told. It carries its own answer, so that answer can neither be missed
/// nor reach another question. Only the first answer counts.
class Question {
public:
    using Prompt = std::variant<YesNoPrompt, PasswordPrompt, PackageChangesPrompt, ManualFilesPrompt>;

    struct Answer {
        bool accepted = false;
        std::string text{};
    };

    explicit Question(Prompt prompt) : prompt_{std::move(prompt)} {}

    const Prompt& prompt() const { return prompt_; }

    /// `text` is the password, where one was asked for.
    void accept(std::string text = {}) { settle({true, std::move(text)}); }
    void decline() { settle({}); }

    /// Being stopped counts as declined.
    Answer await_answer(const std::stop_token& stop);

private:
    void settle(Answer answer);

    const Prompt prompt_;
    Mutex mutex_;
    std::condition_variable_any settled_;
    std::optional<Answer> answer_ ZORV_GUARDED_BY(mutex_);
};

} // namespace zorv::app
