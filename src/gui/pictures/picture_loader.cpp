/*
 * Turns a picture request into a finished image: reads the bytes, draws them scaled onto a
 * transparent canvas, then rounds the corners. Several workers may call `load` at once. The mutex
 * guards two caches, rendered pictures by request and downloaded bytes by address, and is not held
 * while fetching or drawing. Failures are thrown.
 */
#include "gui/pictures/picture_loader.h"

#include "base/error.h"
#include "net/url.h"
#include "platform/mutex.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>

namespace zorv::gui {
namespace {

// The source comes last because it may contain spaces: `64 32 4 1 asset:forge`. `%g` keeps six
// digits, so radii that differ beyond them share an entry.
QString key_of(const PictureRequest& request) {
    return QString::asprintf(
               "%d %d %g %d ", request.size.width(), request.size.height(), request.radius, request.crop) +
           request.source;
}

QByteArray read_file(const QString& path) {
    QFile file{path};
    if (!file.open(QIODevice::ReadOnly))
        fail("{}: {}", path.toStdString(), file.errorString().toStdString());
    return file.readAll();
}

bool may_name_files(const QByteArray& picture);

// The name includes its prefix, so `xlink:href` matches as `href` does. Embedded data is decoded
// and goes through `may_name_files` in turn, as a drawing can hold another.
bool links_to_a_file(const QXmlStreamAttribute& attribute) {
    if (!attribute.qualifiedName().endsWith(u"href"))
        return false;
    const auto link = attribute.value().trimmed().toLatin1();
    return !link.startsWith("data:") ||
           may_name_files(QByteArray::fromBase64(link.mid(link.lastIndexOf("base64,") + 7)));
}

/// Qt opens any path that an SVG drawing names as a picture or style sheet, on Windows even another
/// computer's. A compressed drawing cannot be looked into.
bool may_name_files(const QByteArray& picture) {
    QXmlStreamReader xml{picture};
    // Names then keep their prefixes, and an undeclared prefix is no error that would end the
    // reading.
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.processingInstructionTarget() == u"xml-stylesheet" ||
            (xml.qualifiedName().endsWith(u"image") &&
             std::ranges::any_of(xml.attributes(), links_to_a_file)))
            return true;
    }
    return picture.startsWith("\x1f\x8b");
}

/// Where a picture of `natural` size lies on the requested canvas; a cropped one reaches beyond it.
QRect place(QSize natural, const PictureRequest& request) {
    // A picture of 200 by 100 on a canvas of 64 by 64 becomes 64 by 32 at (0, 16), or, cropped,
    // 128 by 64 at (-32, 0).
    const auto size =
        natural.scaled(request.size, request.crop ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    return {QPoint{(request.size.width() - size.width()) / 2, (request.size.height() - size.height()) / 2},
            size};
}

QImage empty_image(QSize size) {
    QImage image{size, QImage::Format_ARGB32_Premultiplied};
    image.fill(Qt::transparent);
    return image;
}

void draw_raster(QPainter& painter, const QImage& picture, const QRect& area) {
    // Cut before scaling, or a picture of one by a million pixels would be scaled to billions.
    const auto shown = area & painter.viewport();
    // For that picture, cropped to 64 by 64, `area` is 64 by 64,000,000 and `shown` its middle 64
    // rows. They map back to two rows of the picture, and only those are scaled.
    const auto to_picture =
        QTransform::fromScale(1.0 * picture.width() / area.width(), 1.0 * picture.height() / area.height());
    const auto part =
        to_picture.mapRect(QRectF{shown.translated(-area.topLeft())}).toAlignedRect() & picture.rect();
    painter.drawImage(
        shown, picture.copy(part).scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

/// Draws the picture and returns its natural size.
QSize draw(QImage& canvas, QByteArray bytes, const PictureRequest& request) {
    QPainter painter{&canvas};
    if (bytes.left(1024).contains("<svg")) {
        QSvgRenderer drawing{bytes};
        if (!drawing.isValid() || drawing.defaultSize().isEmpty())
            throw Error{"The drawing is not valid SVG"};
        drawing.render(&painter, place(drawing.defaultSize(), request));
        return drawing.defaultSize();
    }
    QBuffer buffer{&bytes};
    QImageReader reader{&buffer};
    const auto picture = reader.read();
    if (picture.isNull())
        throw Error{reader.errorString().toStdString()};
    // A picture of 1000 by 1 fitted into 64 by 64 gets a height of 64 / 1000, cut to 0.
    // `draw_raster` would divide by it, so the canvas stays transparent.
    if (const auto area = place(picture.size(), request); !area.isEmpty())
        draw_raster(painter, picture, area);
    return picture.size();
}

QImage with_round_corners(const QImage& image, const QRect& area, double radius) {
    auto rounded = empty_image(image.size());
    QPainter painter{&rounded};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The brush starts at the canvas corner, so pixels land where they were. The intersection
    // below puts the round corners on the visible part of the picture.
    painter.setBrush(image);
    painter.drawRoundedRect(area & image.rect(), radius, radius);
    return rounded;
}

} // namespace

PictureLoader::PictureLoader(FetchPicture fetch) : fetch_{std::move(fetch)} {
    // They mostly wait for the network.
    workers_.setMaxThreadCount(8);
}

std::optional<RenderedPicture> PictureLoader::find(const PictureRequest& request) {
    const MutexLock lock{mutex_};
    const auto* picture = rendered_.object(key_of(request));
    // Copied out under the lock, as another thread's insert may evict the entry.
    return picture ? std::optional{*picture} : std::nullopt;
}

RenderedPicture PictureLoader::load(const PictureRequest& request, std::stop_token stop) {
    const auto bytes = read(request.source, std::move(stop));
    RenderedPicture picture{.image = empty_image(request.size)};
    picture.natural_size = draw(picture.image, bytes, request);
    if (request.radius > 0)
        picture.image =
            with_round_corners(picture.image, place(picture.natural_size, request), request.radius);

    const MutexLock lock{mutex_};
    // The cache takes ownership and deletes an entry at once if it exceeds the whole limit, so the
    // caller gets a separate copy.
    rendered_.insert(
        key_of(request), std::make_unique<RenderedPicture>(picture).release(), picture.image.sizeInBytes());
    return picture;
}

QByteArray PictureLoader::read(const QString& source, std::stop_token stop) {
    if (source.startsWith("asset:"))
        return read_file(":/images/" + source.section(':', 1) + ".svg");
    if (!source.startsWith("http", Qt::CaseInsensitive))
        return read_file(source);

    const auto url = net::Url::parse(source.toStdString());
    if (!url)
        fail("Not a web address: {}", source.toStdString());
    // The lock lasts only for this `if` statement, leaving other workers free during the fetch.
    if (const MutexLock lock{mutex_}; const auto* known = downloads_.object(source))
        return *known;
    auto bytes = QByteArray::fromStdString(fetch_(url->text, std::move(stop)));
    if (may_name_files(bytes))
        fail("The drawing refers to other files: {}", url->text);
    const MutexLock lock{mutex_};
    downloads_.insert(source, std::make_unique<QByteArray>(bytes).release(), bytes.size());
    return bytes;
}

} // namespace zorv::gui
