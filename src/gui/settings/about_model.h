#pragma once

#include "app/ops/about.h"
#include "gui/state/query.h"

namespace zorv::gui {

class AboutModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    /// Texts about this build and this system, each empty while it is not known.
    Q_PROPERTY(QVariantMap facts READ facts NOTIFY changed)

public:
    QVariantMap facts() const;

Q_SIGNALS:
    void changed();

private:
    void start() override { about_.ask({}); }

    Query<app::FetchAbout> about_{*this, [this] { Q_EMIT changed(); }};
};

} // namespace zorv::gui
