/*
 * Renders a named SVG icon from the resources at the requested size, tinted if the drawing uses
 * `currentColor`; an unknown name gives a transparent image.
 */
#include "gui/pictures/icon_provider.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace zorv::gui {

QImage IconProvider::requestImage(const QString& id, QSize* size, const QSize& requested) {
    // The requested size may be unset, hence negative, and a painter needs at least one pixel.
    QImage image{requested.expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied};
    image.fill(Qt::transparent);
    *size = image.size();

    const auto name = id.section('/', 1);
    QFile file{":/icons/" + name + ".svg"};
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("Unknown icon: %s\n", name.toStdString().c_str());
        return image;
    }
    const auto drawing = file.readAll();
    QPainter painter{&image};
    QSvgRenderer{drawing}.render(&painter);
    if (drawing.contains("currentColor")) {
        // `SourceIn` keeps the alpha of what is drawn and replaces its colour: `ff0000/gear`
        // becomes a red gear.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), QColor{'#' + id.section('/', 0, 0)});
    }
    return image;
}

} // namespace zorv::gui
