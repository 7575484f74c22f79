/*
 * Offers the running games as a list that is rebuilt whenever one of its two queries reports, and
 * signals only real changes.
 */
#pragma once

#include "app/ops/items.h"
#include "app/ops/launch.h"
#include "gui/state/query.h"

#include <QVariantList>

namespace zorv::gui {

class RunningGamesModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// One { instanceId, icon } for each game that runs.
    Q_PROPERTY(QVariantList games MEMBER games_ NOTIFY changed)

Q_SIGNALS:
    void changed();

private:
    void start() override;
    void rebuild();
    std::string icon_of(const std::string& instance_id) const;

    QVariantList games_;
    // Both queries share one callback, because an icon may become known after its game.
    Query<app::FetchRunningInstances> running_{*this, [this] { rebuild(); }};
    Query<app::FetchItems> items_{*this, [this] { rebuild(); }};
};

} // namespace zorv::gui
