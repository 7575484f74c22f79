#pragma once

#include "gui/background_work.h"
#include "gui/pictures/picture_loader.h"

#include <QQuickItem>

namespace zorv::gui {

/// What `Picture` is made of. Unlike Qt's `Image` it rounds its corners without a shader, and loads through
/// the launcher's own HTTP client.
class PictureItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE set_source NOTIFY sourceChanged)
    Q_PROPERTY(double radius MEMBER radius_ NOTIFY shapeChanged)
    Q_PROPERTY(bool crop MEMBER crop_ NOTIFY shapeChanged)
    Q_PROPERTY(double zoom MEMBER zoom_ NOTIFY shapeChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QSize naturalSize READ natural_size NOTIFY statusChanged)

public:
    enum Status { Empty, Loading, Ready, Failed };
    Q_ENUM(Status)

    explicit PictureItem(QQuickItem* parent = nullptr);

    QString source() const { return source_; }
    void set_source(const QString& source);
    Status status() const { return status_; }
    QSize natural_size() const { return picture_.natural_size.expandedTo({0, 0}); }

Q_SIGNALS:
    void sourceChanged();
    void shapeChanged();
    void statusChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData*) override;

private:
    PictureRequest wanted() const;
    /// Static because it runs on a worker, where `item` may already be gone.
    static BackgroundWork::Finish load(PictureItem* item, PictureLoader& loader,
                                       const PictureRequest& request, std::stop_token stop);
    void show(Status status, RenderedPicture picture = {});

    QString source_;
    double radius_ = 0;
    bool crop_ = false;
    double zoom_ = 1;
    Status status_ = Empty;
    PictureRequest requested_;
    RenderedPicture picture_;
    BackgroundWork loading_;
};

} // namespace zorv::gui
