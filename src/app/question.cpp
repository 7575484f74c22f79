#include "app/question.h"

namespace zorv::app {

Question::Answer Question::await_answer(const std::stop_token& stop) {
    std::unique_lock lock{mutex_};
    settled_.wait(lock, stop, [this] { return answer_.has_value(); });
    return answer_.value_or(Answer{});
}

void Question::settle(Answer answer) {
    const std::scoped_lock lock{mutex_};
    if (!answer_)
        answer_ = std::move(answer);
    settled_.notify_all();
}

} // namespace zorv::app
