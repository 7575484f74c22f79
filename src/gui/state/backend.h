#pragma once

#include "app/config_watch.h"
#include "app/operation.h"
#include "gui/state/query_cache.h"

#include <QObject>
#include <QPointer>

namespace zorv::gui {

/// The window's door to the launcher. Operations leave through it for worker threads; their outcomes and the
/// back end's events come back through it, in the order in which they happened, on the window's thread.
class Backend : public QObject {
    Q_OBJECT

public:
    template <app::Operation Op>
    using Done = std::function<void(const app::Outcome<app::ResultOf<Op>>&)>;

    explicit Backend(app::BackState& back);
    ~Backend() override;

    /// Starts an operation. Its toasts and invalidations are looked after; it goes on if the caller goes
    /// away.
    template <app::Operation Op>
    app::RunId run(Op operation) {
        return app::start(back_, std::move(operation));
    }

    /// Also calls `done` when it has ended, if `receiver` still lives. Queries that it has made stale are
    /// loading again by then.
    template <app::Operation Op>
    app::RunId run(Op operation, QObject* receiver, Done<Op> done) {
        const auto post =
            expect_reply(receiver, [done = std::move(done)](const std::shared_ptr<void>& outcome) {
                done(*std::static_pointer_cast<app::Outcome<app::ResultOf<Op>>>(outcome));
            });
        return app::start(back_, std::move(operation), [post](auto outcome) {
            post(std::make_shared<decltype(outcome)>(std::move(outcome)));
        });
    }

    void cancel(app::RunId run);
    /// Cancels every task of this kind.
    void kill(const app::TaskKind& kind);
    /// A task of this kind whose end is still to be announced, or `RunId::None`.
    app::RunId find_task(const app::TaskKind& kind) const;
    /// Adds a line to the launcher's log.
    void log(std::string text);

    /// Calls `handler` with every event of one type for as long as `receiver` lives.
    template <class Event, std::invocable<const Event&> Handler>
    void on(QObject* receiver, Handler handler) {
        connect(this, &Backend::received, receiver, [handler](const app::OutputEvent& event) {
            if (const auto* wanted = std::get_if<Event>(&event))
                handler(*wanted);
        });
    }

    QueryCache& queries() { return queries_; }

Q_SIGNALS:
    void received(const zorv::app::OutputEvent& event);

private:
    using Reply = std::function<void(const std::shared_ptr<void>&)>;
    class Mailbox;
    struct ExpectedReply {
        QPointer<QObject> receiver;
        Reply reply;
    };

    /// Keeps `reply`, and so whatever it holds, on this thread. The result may be called once, from any.
    Reply expect_reply(QObject* receiver, Reply reply);
    void deliver(const app::OutputEvent& event);

    app::BackState& back_;
    std::shared_ptr<Mailbox> mailbox_;
    std::map<std::uint64_t, ExpectedReply> replies_;
    std::uint64_t replies_expected_ = 0;
    std::map<app::RunId, app::TaskKind> tasks_;
    QueryCache queries_{*this};
    app::ConfigWatch config_watch_{back_};
};

} // namespace zorv::gui
