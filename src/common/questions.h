#pragma once

#include "common/manual_file.h"
#include "common/message.h"

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace zorv {

/// What long work asks the player, and waits for.
///
/// Implementations may be called from several threads at once. A question blocks until it is answered, and
/// throws the cancellation error once its stop token is triggered. The defaults ask nobody.
class Questions {
public:
    virtual ~Questions() = default;

    /// By default, answers `default_answer`.
    virtual bool prompt_yes_no(bool default_answer, const MessageContents& question,
                               const std::stop_token& stop);
    /// By default, fails.
    virtual std::string prompt_password(const MessageContents& question, const std::stop_token& stop);
    virtual std::string prompt_new_password(const MessageContents& question, const std::stop_token& stop);
    /// Returns once all the files are in the Downloads folder. By default, waits for them silently.
    virtual void prompt_manual_files(const std::vector<ManualFile>& files, const std::stop_token& stop);

    /// Questions that go where these do and may outlive them.
    virtual std::unique_ptr<Questions> clone_questions() const = 0;

protected:
    Questions() = default;
    Questions(const Questions&) = default;
    Questions& operator=(const Questions&) = default;
};

} // namespace zorv
