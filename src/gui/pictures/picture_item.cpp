/*
 * Shows one picture, rendered for the item's size in device pixels. Changes of source, shape or
 * size ask for a polish; `updatePolish` then takes the picture from the loader's cache, renders a
 * built-in one at once or starts background work. `show` stores the outcome, which
 * `updatePaintNode` draws. `requested_` holds the last request made, so that a polish without a
 * change does nothing.
 */
#include "gui/pictures/picture_item.h"

#include "base/error.h"
#include "gui/ui_engine.h"

#include <QQuickWindow>
#include <QSGImageNode>

#include <cstdio>

namespace zorv::gui {

PictureItem::PictureItem(QQuickItem* parent) : QQuickItem{parent} {
    setFlag(ItemHasContents);
    connect(this, &PictureItem::shapeChanged, this, &QQuickItem::polish);
    for (const auto resized : {&QQuickItem::widthChanged, &QQuickItem::heightChanged}) {
        // The polish gets a rendering for the new size, while the update stretches the present one
        // to fit.
        connect(this, resized, this, &QQuickItem::polish);
        connect(this, resized, this, &QQuickItem::update);
    }
}

void PictureItem::set_source(const QString& source) {
    if (source == source_)
        return;
    source_ = source;
    // Otherwise going from one source to none and back would match the old request, and the item
    // would stay empty.
    requested_ = {};
    loading_.cancel();
    show(Empty);
    polish();
    Q_EMIT sourceChanged();
}

void PictureItem::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemDevicePixelRatioHasChanged)
        polish();
}

PictureRequest PictureItem::wanted() const {
    constexpr QSizeF largest{8192, 8192};
    // Needs a window. An item of 100 by 50 at a zoom of 1 and a pixel ratio of 2 asks for 200 by
    // 100.
    const double scale = zoom_ * window()->effectiveDevicePixelRatio();
    return {.source = source_,
            .size = (size() * scale).boundedTo(largest).toSize(),
            .radius = radius_ * scale,
            .crop = crop_};
}

void PictureItem::updatePolish() {
    // A failed source is not tried again until `set_source` resets the status.
    const auto request = wanted();
    // A resize does not interrupt a download: its end comes back here.
    if (source_.isEmpty() || request.size.isEmpty() || request == requested_ || status_ == Failed ||
        loading_.is_running())
        return;
    requested_ = request;

    auto& loader = UiEngine::of(*this).pictures();
    if (auto known = loader.find(request)) {
        show(Ready, std::move(*known));
    } else if (request.is_built_in()) {
        // Both halves run on the spot: `load` renders, and calling what it returns shows the
        // result.
        load(this, loader, request, {})();
    } else {
        // A picture already shown stays in place while one of a new size is made.
        if (status_ == Empty)
            show(Loading);
        loading_.start([this, &loader, request](
                           std::stop_token stop) { return load(this, loader, request, std::move(stop)); },
                       &loader.workers());
    }
}

BackgroundWork::Finish PictureItem::load(PictureItem* item, PictureLoader& loader,
                                         const PictureRequest& request, std::stop_token stop) {
    try {
        return [item, picture = loader.load(request, std::move(stop))] {
            item->show(Ready, picture);
            // The item may have been resized during the load, which `updatePolish` does not
            // interrupt.
            if (item->window() && item->wanted() != item->requested_)
                item->polish();
        };
    } catch (const std::exception&) {
        return [item, error = Error::current()] {
            std::fprintf(stderr, "Image load error: %s\n", error.one_line().c_str());
            item->show(Failed);
        };
    }
}

void PictureItem::show(Status status, RenderedPicture picture) {
    const bool changed = status != status_ || picture.natural_size != picture_.natural_size;
    status_ = status;
    picture_ = std::move(picture);
    update();
    if (changed)
        Q_EMIT statusChanged();
}

QSGNode* PictureItem::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    delete node;
    if (picture_.image.isNull())
        return nullptr;
    auto* image = window()->createImageNode();
    image->setTexture(window()->createTextureFromImage(picture_.image));
    // The node then deletes the texture, which would otherwise leak whenever the node is rebuilt.
    image->setOwnsTexture(true);
    image->setFiltering(QSGTexture::Linear);
    image->setSourceRect(picture_.image.rect());
    image->setRect(boundingRect());
    return image;
}

} // namespace zorv::gui

#include "moc_picture_item.cpp"
