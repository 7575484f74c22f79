/*
 * Records what is shown and asked during a test, and answers questions from queues that the test
 * fills beforehand. The state sits in one Record behind a shared pointer, so a clone adds to the
 * same transcript and draws on the same answers as its source. The Record's mutex guards every
 * access, and each new transcript line wakes those waiting for a text.
 */
#include "support/common/recording_output.h"

#include "base/error.h"
#include "base/text.h"
#include "support/platform/patience.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace zorv::test {

struct RecordingOutput::Record {
    // The caller must hold the mutex, which is not recursive. Lines are searched one at a time, so
    // a text spread over two messages is not found.
    bool has_shown(std::string_view text) const {
        return std::ranges::any_of(transcript, [&](const std::string& line) { return contains(line, text); });
    }

    // Takes the mutex itself, so the caller must not hold it. The question is recorded even when
    // no answer is queued; the empty result then leaves the fallback to the caller.
    template <class Answer>
    std::optional<Answer> ask(const MessageContents& question, std::deque<Answer>& answers) {
        const std::scoped_lock lock{mutex};
        questions.push_back(question.default_format());
        if (answers.empty())
            return std::nullopt;
        Answer answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Message> messages;
    // Messages and marks in the order they came, whereas `messages` has no marks. Questions appear
    // in neither.
    std::vector<std::string> transcript;
    std::vector<std::string> questions;
    std::deque<bool> yes_no_answers;
    std::deque<std::string> passwords;
};

RecordingOutput::RecordingOutput() : record_{std::make_shared<Record>()} {}

void RecordingOutput::answer_yes_no(bool answer) {
    const std::scoped_lock lock{record_->mutex};
    record_->yes_no_answers.push_back(answer);
}

void RecordingOutput::answer_password(std::string password) {
    const std::scoped_lock lock{record_->mutex};
    record_->passwords.push_back(std::move(password));
}

std::vector<Message> RecordingOutput::messages() const {
    const std::scoped_lock lock{record_->mutex};
    return record_->messages;
}

std::vector<std::string> RecordingOutput::lines(MessageLevel minimum) const {
    std::vector<std::string> lines;
    // Works on a copy taken under the lock, so the filtering holds nobody up.
    for (const auto& message : messages())
        if (message.level >= minimum)
            lines.push_back(message.contents.default_format());
    return lines;
}

bool RecordingOutput::has_shown(std::string_view text) const {
    const std::scoped_lock lock{record_->mutex};
    return record_->has_shown(text);
}

std::vector<std::string> RecordingOutput::questions() const {
    const std::scoped_lock lock{record_->mutex};
    return record_->questions;
}

std::vector<std::string> RecordingOutput::transcript() const {
    const std::scoped_lock lock{record_->mutex};
    return record_->transcript;
}

void RecordingOutput::wait_until_shown(std::string_view text) const {
    std::unique_lock lock{record_->mutex};
    // The condition is tested before waiting, so a text that was shown earlier returns at once.
    // The lock is released during the wait, which lets other threads show something.
    if (!record_->changed.wait_for(lock, patience(), [&] { return record_->has_shown(text); }))
        fail("'{}' was never shown", text);
}

// Queued answers stay, so a test can clear the record between steps without queueing them again.
void RecordingOutput::clear() {
    const std::scoped_lock lock{record_->mutex};
    record_->messages.clear();
    record_->transcript.clear();
    record_->questions.clear();
}

void RecordingOutput::display_text(std::string text, MessageLevel level) {
    display_message({MessageContents::simple(std::move(text)), level});
}

void RecordingOutput::display_message(Message message) {
    const std::scoped_lock lock{record_->mutex};
    // The line is formatted first, because the message is moved away next.
    record_->transcript.push_back(message.contents.default_format());
    record_->messages.push_back(std::move(message));
    record_->changed.notify_all();
}

void RecordingOutput::mark(std::string text) {
    const std::scoped_lock lock{record_->mutex};
    record_->transcript.push_back(std::move(text));
    record_->changed.notify_all();
}

bool RecordingOutput::prompt_yes_no(bool default_answer, const MessageContents& question,
                                    const std::stop_token& stop) {
    // A cancelled prompt throws before its question is recorded or an answer used up.
    throw_if_cancelled(stop);
    return record_->ask(question, record_->yes_no_answers).value_or(default_answer);
}

std::string RecordingOutput::prompt_password(const MessageContents& question, const std::stop_token& stop) {
    throw_if_cancelled(stop);
    const auto password = record_->ask(question, record_->passwords);
    // With no password queued, the base class decides what happens.
    return password ? *password : Questions::prompt_password(question, stop);
}

void RecordingOutput::prompt_manual_files(const std::vector<ManualFile>& files, const std::stop_token& stop) {
    throw_if_cancelled(stop);
    for (const auto& file : files)
        show(TextKind::Simple, file.filename + ": " + file.url);
    // Every file is announced before this check, which throws if even one of them is not found in
    // the downloads folder.
    if (present_manual_files(downloads_dir(), files).size() < files.size())
        throw Error{"Manual files are missing"};
}

std::unique_ptr<LauncherOutput> RecordingOutput::boxed_clone() const {
    return std::make_unique<RecordingOutput>(*this);
}

std::unique_ptr<Questions> RecordingOutput::clone_questions() const {
    return std::make_unique<RecordingOutput>(*this);
}

} // namespace zorv::test
