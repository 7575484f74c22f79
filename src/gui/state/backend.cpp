/*
 * Passes operations to the back end and brings events and outcomes back to the window's thread.
 * Both return as letters in one mailbox, which keeps their order. The mailbox is shared with the
 * workers, so it can outlive the Backend, whose destructor closes it.
 */
#include "gui/state/backend.h"

#include "app/back_state.h"
#include "platform/mutex.h"

namespace zorv::gui {

/// Carries work to the window's thread. Workers may hold it for longer than the window lives.
class Backend::Mailbox {
public:
    using Letter = std::function<void(Backend&)>;

    explicit Mailbox(Backend& owner) : owner_{&owner} {}

    void post(Letter letter) {
        const MutexLock lock{mutex_};
        if (owner_ == nullptr)
            return;
        letters_.push_back(std::move(letter));
        // One wake-up serves a whole burst.
        if (letters_.size() == 1)
            QMetaObject::invokeMethod(
                owner_, [this] { deliver_all(); }, Qt::QueuedConnection);
    }

    void close() {
        const MutexLock lock{mutex_};
        owner_ = nullptr;
    }

private:
    void deliver_all() {
        // The lock covers only the swap, so a letter's handlers may post again. Such a letter
        // finds the list empty, queues its own wake-up and is delivered after this batch.
        MutexLock lock{mutex_};
        const auto letters = std::exchange(letters_, {});
        lock.unlock();
        for (const auto& letter : letters)
            letter(*owner_);
    }

    Mutex mutex_;
    Backend* owner_;
    std::vector<Letter> letters_ ZORV_GUARDED_BY(mutex_);
};

Backend::Backend(app::BackState& back) : back_{back}, mailbox_{std::make_shared<Mailbox>(*this)} {
    back_.events.listen([mailbox = mailbox_](const app::OutputEvent& event) {
        mailbox->post([event](Backend& self) { self.deliver(event); });
    });
}

Backend::~Backend() {
    back_.events.listen({});
    mailbox_->close();
}

void Backend::cancel(app::RunId run) {
    back_.tasks.cancel(run);
}

void Backend::kill(const app::TaskKind& kind) {
    back_.tasks.kill(kind);
}

// Knows only delivered events: a run counts from its TaskStarted to its TaskFinished.
app::RunId Backend::find_task(const app::TaskKind& kind) const {
    for (const auto& [run, running] : tasks_)
        if (running == kind)
            return run;
    return app::RunId::None;
}

void Backend::log(std::string text) {
    back_.logger.log(TextKind::Simple, std::move(text), MessageLevel::Debug);
}

Backend::Reply Backend::expect_reply(QObject* receiver, Reply reply) {
    const auto ticket = ++replies_expected_;
    replies_.emplace(ticket, ExpectedReply{receiver, std::move(reply)});
    // Holds the ticket and not the reply, so a worker that drops this function destroys nothing of
    // the receiver's.
    return [mailbox = mailbox_, ticket](const std::shared_ptr<void>& outcome) {
        mailbox->post([ticket, outcome](Backend& self) {
            // Taken out of the map before the call, so the reply may start operations that add
            // entries. The receiver is null if it has been destroyed, and the reply is then
            // dropped.
            const auto [receiver, reply] = std::move(self.replies_.extract(ticket).mapped());
            if (receiver)
                reply(outcome);
        });
    };
}

// Updates queries and tasks before it signals, so handlers see the new state.
void Backend::deliver(const app::OutputEvent& event) {
    if (const auto* invalidation = std::get_if<app::event::Invalidate>(&event))
        queries_.invalidate(invalidation->target);
    else if (const auto* started = std::get_if<app::event::TaskStarted>(&event))
        tasks_.emplace(started->run, started->kind);
    else if (const auto* finished = std::get_if<app::event::TaskFinished>(&event))
        tasks_.erase(finished->run);
    Q_EMIT received(event);
}

} // namespace zorv::gui
