#pragma once

#include "app/ops/instance_transfer.h"
#include "gui/state/query.h"

namespace zorv::gui {

/// The choice among the plugins' transfer formats that work in one direction.
class FormatChoice : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ANONYMOUS
    /// Options for a `Select`.
    Q_PROPERTY(QVariantList formats MEMBER options_ NOTIFY formatsChanged)
    Q_PROPERTY(bool loading READ is_loading NOTIFY loadingChanged)
    /// An id, or empty.
    Q_PROPERTY(QString format READ format WRITE set_format NOTIFY formatChanged)

public:
    bool is_loading() const { return !formats_.value() && !formats_.error(); }
    QString format() const { return format_; }
    void set_format(const QString& id);

Q_SIGNALS:
    void formatsChanged();
    void loadingChanged();
    void formatChanged();

protected:
    using Format = plugin::InstanceTransferFormat;
    using Direction = std::optional<plugin::InstanceTransferFormatDirection> Format::*;

    void offer_formats(Direction direction);
    const std::vector<Format>& offered() const { return offered_; }
    /// Null if none is chosen, or the chosen one is offered no longer.
    const Format* chosen() const;
    /// Tells the player about the `complaint` unless the form is `fine`, which it returns.
    bool require(bool fine, const QString& complaint) const;
    bool require_format() const { return require(chosen(), "A format must be selected"); }

private:
    void rebuild();

    Direction direction_ = nullptr;
    std::vector<Format> offered_;
    QVariantList options_;
    QString format_;
    Query<app::FetchTransferFormats> formats_{*this, [this] { rebuild(); }};
};

} // namespace zorv::gui
