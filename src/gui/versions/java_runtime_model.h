#pragma once

#include "app/ops/versions.h"
#include "gui/state/query.h"

#include <set>

namespace zorv::gui {

/// The Java runtime that the latest release needs, and its preparation.
class JavaRuntimeModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int majorVersion READ major_version NOTIFY changed)
    Q_PROPERTY(bool preparing READ is_preparing NOTIFY changed)
    Q_PROPERTY(bool requested READ is_requested NOTIFY changed)

public:
    /// 0 while it is unknown.
    int major_version() const;
    bool is_preparing() const { return !preparations_.empty(); }
    /// Whether a preparation under way was started here.
    bool is_requested() const { return preparations_.contains(request_); }

    Q_INVOKABLE void prepare();
    Q_INVOKABLE void retry() { required_.refresh(); }

Q_SIGNALS:
    void changed();

private:
    void start() override;

    std::set<app::RunId> preparations_;
    app::RunId request_ = app::RunId::None;
    Query<app::FetchRequiredJava> required_{*this, [this] { Q_EMIT changed(); }};
};

} // namespace zorv::gui
