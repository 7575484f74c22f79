/*
 * Holds the worlds and screenshots of one instance for QML. start sends a single query with the
 * instance's id, and its answer runs rebuild, which fills both lists and announces them.
 */
#pragma once

#include "app/ops/items.h"
#include "gui/state/query.h"
#include "gui/state/row_list.h"

namespace zorv::gui {

/// What the game has made inside an instance.
class InstanceFilesModel : public zorv::gui::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString instanceId MEMBER id_ REQUIRED)
    /// Rows of { name, picture }.
    Q_PROPERTY(zorv::gui::RowList* worlds READ worlds CONSTANT)
    Q_PROPERTY(QStringList screenshots MEMBER screenshots_ NOTIFY screenshotsChanged)
    Q_PROPERTY(bool loading READ is_loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    RowList* worlds() { return &worlds_; }
    // An answer with empty lists counts as loaded, and so does a failure, which error() then
    // describes.
    bool is_loading() const { return !files_.value() && !files_.error(); }
    QString error() const;

    Q_INVOKABLE void play(const QString& world);

Q_SIGNALS:
    void screenshotsChanged();
    void changed();

private:
    void start() override { files_.ask({id_.toStdString()}); }
    void rebuild();

    QString id_;
    RowList worlds_;
    QStringList screenshots_;
    Query<app::FetchInstanceFiles> files_{*this, [this] { rebuild(); }};
};

} // namespace zorv::gui
