#pragma once

#include <QQuickImageProvider>

namespace zorv::gui {

/// Draws "<colour in hexadecimal>/<icon name>". Icons that have colours of their own keep them.
class IconProvider : public QQuickImageProvider {
public:
    IconProvider() : QQuickImageProvider{Image} {}

    QImage requestImage(const QString& id, QSize* size, const QSize& requested) override;
};

} // namespace zorv::gui
