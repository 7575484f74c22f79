#pragma once

#include "app/ops/items.h"
#include "app/ops/launch.h"
#include "gui/state/query.h"

namespace zorv::gui {

/// What the footer offers for the page's selection.
class FooterModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Action action READ action NOTIFY changed)
    Q_PROPERTY(QString itemId READ item_id NOTIFY changed)
    Q_PROPERTY(bool editable READ is_editable NOTIFY changed)
    Q_PROPERTY(bool deletable READ is_deletable NOTIFY changed)

public:
    enum Action { Nothing, Launch, Kill, Edit, Install };
    Q_ENUM(Action)

    Action action() const;
    QString item_id() const;
    bool is_editable() const { return item() && item()->editable; }
    bool is_deletable() const { return item() && item()->deletable; }

    /// A kill is asked first, and then made by `kill`.
    Q_INVOKABLE void act();
    /// Ends the games of the item, if any still run.
    Q_INVOKABLE void kill();
    Q_INVOKABLE void deleteTemplate();

Q_SIGNALS:
    void changed();

private:
    void start() override;
    void follow_selection();
    void edit(const app::ItemInfo& item);
    const app::ItemInfo* item() const;

    Query<app::FetchInstanceRunState> running_{*this, [this] { Q_EMIT changed(); }};
};

} // namespace zorv::gui
