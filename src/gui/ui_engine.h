#pragma once

#include "gui/pictures/picture_loader.h"
#include "gui/theme/appearance.h"

#include <QQmlEngine>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <string_view>

namespace zorv::net {
class HttpClient;
}

namespace zorv::gui {

/// All that the components themselves need of the world outside the window.
struct Outside {
    FetchPicture fetch_picture;
    /// Is given only well-formed `http` and `https` addresses.
    std::function<void(std::string_view address)> open_link;
    /// The same for several, which go into one new browser window. False, or unset, if none can be opened.
    std::function<bool(const std::vector<std::string>& addresses)> open_browser_window{};
};

/// The web through `client`, and the user's browser.
Outside real_outside(const net::HttpClient& client);

/// A QML engine that knows the module `Zorv` with its fonts, icons and pictures.
class UiEngine : public QQmlEngine {
public:
    explicit UiEngine(Outside outside);

    /// The engine that made `object`.
    static UiEngine& of(const QObject& object);

    /// Makes a component of the module, such as "Main". Destroy it before the engine.
    std::unique_ptr<QObject> create(const QString& component, const QVariantMap& properties = {});

    Appearance& appearance() { return appearance_; }
    PictureLoader& pictures() { return pictures_; }
    const Outside& outside() const { return outside_; }

private:
    Outside outside_;
    Appearance appearance_;
    PictureLoader pictures_;
};

} // namespace zorv::gui
