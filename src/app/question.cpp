/*
 * Lets one thread sleep until another settles the question or its stop token fires; the first
 * answer stored is the one kept.
 */
#include "app/question.h"
#include "platform/mutex.h"

namespace zorv::app {

Question::Answer Question::await_answer(const std::stop_token& stop) {
    MutexLock lock{mutex_};
    settled_.wait(lock, stop, [this]() ZORV_REQUIRES(mutex_) { return answer_.has_value(); });
    // Empty only if the stop came first; a default Answer is not accepted.
    return answer_.value_or(Answer{});
}

void Question::settle(Answer answer) {
    const MutexLock lock{mutex_};
    if (!answer_)
        answer_ = std::move(answer);
    settled_.notify_all();
}

} // namespace zorv::app
