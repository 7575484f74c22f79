#pragma once

#include "common/job.h"

#include <memory>
#include <string>
#include <vector>

namespace zorv::test {

/// Keeps what it is shown and answers questions from a script. Clones share both.
class RecordingOutput final : public LauncherOutput, public Questions {
public:
    RecordingOutput();

    Job job(std::stop_token stop = {}) { return {*this, *this, std::move(stop)}; }

    /// Queue answers, each used once. Without one, a question gets `Questions`' default; package
    /// changes are confirmed by a yes.
    void answer_yes_no(bool answer);
    void answer_password(std::string password);

    std::vector<Message> messages() const;
    /// The messages in their plain rendering: "Warning: x".
    std::vector<std::string> lines(MessageLevel minimum = MessageLevel::Trace) const;
    /// Whether some line contains `text`.
    bool has_shown(std::string_view text) const;
    /// The plain rendering of every yes/no and password question asked.
    std::vector<std::string> questions() const;
    /// The lines, with "<process>", "</process>", "<section>" and "</section>" where they fell.
    std::vector<std::string> transcript() const;
    /// Blocks until another thread has shown a line that contains `text`.
    void wait_until_shown(std::string_view text) const;
    void clear();

    void display_text(std::string text, MessageLevel level) override;
    void display_message(Message message) override;
    void start_process() override { mark("<process>"); }
    void end_process() override { mark("</process>"); }
    void start_section() override { mark("<section>"); }
    void end_section() override { mark("</section>"); }
    bool prompt_yes_no(bool default_answer, const MessageContents& question,
                       const std::stop_token& stop) override;
    std::string prompt_password(const MessageContents& question, const std::stop_token& stop) override;
    /// Shows each file as "<filename>: <url>", and fails where the default would wait.
    void prompt_manual_files(const std::vector<ManualFile>& files, const std::stop_token& stop) override;
    std::unique_ptr<LauncherOutput> boxed_clone() const override;
    std::unique_ptr<Questions> clone_questions() const override;

private:
    void mark(std::string text);

    struct Record;
    std::shared_ptr<Record> record_;
};

} // namespace zorv::test
