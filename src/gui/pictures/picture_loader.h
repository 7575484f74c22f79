#pragma once

#include "platform/mutex.h"

#include <QCache>
#include <QImage>
#include <QThreadPool>

#include <functional>
#include <optional>
#include <stop_token>
#include <string>

namespace zorv::gui {

/// Downloads an `http` or `https` address, or throws. Is called on worker threads.
using FetchPicture = std::function<std::string(const std::string& address, std::stop_token stop)>;

struct PictureRequest {
    /// "asset:" and the name of a built-in picture, a web address, or a file path.
    QString source{};
    /// In the screen's pixels, as is `radius`.
    QSize size{};
    double radius = 0;
    /// Cover the size and cut off the rest, rather than fit inside it.
    bool crop = false;

    bool is_built_in() const { return source.startsWith("asset:"); }
    bool operator==(const PictureRequest&) const = default;
};

struct RenderedPicture {
    QImage image;
    QSize natural_size;
};

/// Turns sources into images of exactly the size at which they are shown, and remembers recent ones.
/// Any thread may use it.
class PictureLoader {
public:
    explicit PictureLoader(FetchPicture fetch);

    std::optional<RenderedPicture> find(const PictureRequest& request);
    RenderedPicture load(const PictureRequest& request, std::stop_token stop);
    /// Where to `load` what is not built in.
    QThreadPool& workers() { return workers_; }

private:
    QByteArray read(const QString& source, std::stop_token stop);

    FetchPicture fetch_;
    Mutex mutex_;
    QCache<QString, QByteArray> downloads_ ZORV_GUARDED_BY(mutex_){24 << 20};
    QCache<QString, RenderedPicture> rendered_ ZORV_GUARDED_BY(mutex_){16 << 20};
    QThreadPool workers_;
};

} // namespace zorv::gui
