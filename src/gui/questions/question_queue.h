#pragma once

#include "app/events.h"
#include "gui/state/view_model.h"

#include <deque>

namespace zorv::gui {

/// What tasks are waiting for the player to do, shown one at a time in the order of asking. An entry goes
/// when it is answered or its task stops waiting, whatever else happens in the window.
class QuestionQueue : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// The dialog for the first entry, for a `LazyView`.
    Q_PROPERTY(QVariantMap dialog READ dialog NOTIFY changed)

public:
    QVariantMap dialog() const;

    /// `text` is the password, where one was asked for.
    Q_INVOKABLE void accept(const QString& text = {});
    /// For a sign-in, stops the task that showed the code.
    Q_INVOKABLE void decline();

Q_SIGNALS:
    void changed();

private:
    struct Entry {
        /// Null for a sign-in.
        std::shared_ptr<app::Question> question{};
        app::event::MicrosoftLogin login{};
    };

    void start() override;
    void push(Entry entry);
    void pop();
    bool remove_where(const std::function<bool(const Entry&)>& matches);
    bool remove_login(app::RunId run);

    std::deque<Entry> entries_;
};

} // namespace zorv::gui
