#include "base/error.h"
#include "gui/pictures/assets.h"
#include "gui/pictures/icon_provider.h"
#include "gui/pictures/picture_item.h"
#include "gui/ui_engine.h"
#include "net/http.h"
#include "support/base/failure_of.h"
#include "support/gui/test_window.h"
#include "support/net/stand_in_web.h"

#include <QBuffer>
#include <QDir>
#include <QThread>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace zorv::gui {
namespace {

using test::TestWindow;
using test::wait_until;

// PNG keeps colours exactly, so tests may compare pixels for equality.
std::string red_png(QSize size) {
    QImage image{size, QImage::Format_RGB32};
    image.fill(Qt::red);
    QBuffer buffer;
    image.save(&buffer, "png");
    return buffer.data().toStdString();
}

bool has_pixel(const QImage& image, QColor color) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

TEST(Icons, AllButTheFlagsTakeTheirTint) {
    const auto icons = QDir{":/icons"}.entryInfoList();
    // The lower bound keeps the loop from passing on an empty resource folder.
    EXPECT_GE(icons.size(), 114);
    QSize size;
    for (const auto& icon : icons) {
        const auto image = IconProvider{}.requestImage("ff00ff/" + icon.baseName(), &size, {96, 96});
        // The tint asked for, ff00ff, is magenta. An icon must contain it exactly when its name
        // does not begin with "flag", as flags keep their own colours.
        EXPECT_EQ(has_pixel(image, Qt::magenta), !icon.baseName().startsWith("flag"))
            << icon.baseName().toStdString();
    }
    EXPECT_EQ(IconProvider{}.requestImage("ff00ff/Search", &size, {16, 16}).size(), QSize(16, 16));
}

TEST(Assets, EveryBuiltInPictureDraws) {
    PictureLoader loader{{}};
    for (const auto& file : QDir{":/images"}.entryInfoList())
        EXPECT_GT(
            loader.load({.source = "asset:" + file.baseName(), .size = {64, 64}}, {}).natural_size.width(),
            0);
}

TEST(Assets, ResolveIconSettingsLoadersAndPlugins) {
    EXPECT_EQ(Assets::iconSource(""), "asset:default_instance");
    EXPECT_EQ(Assets::iconSource("builtin:icons/neoforged.png"), "asset:neoforge");
    // A built-in name without a picture of its own falls back to the default, whereas a path of
    // the player's passes through unchanged.
    EXPECT_EQ(Assets::iconSource("builtin:icons/forge.png"), "asset:default_instance");
    EXPECT_EQ(Assets::iconSource("C:\\icon.png"), "C:\\icon.png");
    EXPECT_EQ(Assets::loaderPicture("neoforge"), "asset:neoforge");
    EXPECT_EQ(Assets::loaderPicture("purpur"), "asset:default_instance");
    EXPECT_EQ(Assets::pluginIcon("x_transfer"), "cycle");
    EXPECT_EQ(Assets::pluginIcon("Backup"), "box");
}

TEST(Picture, IsFetchedOnceOffTheWindowsThreadAndRounded) {
    // Atomic because the fetch runs on another thread, and declared before the window so that it
    // outlives it.
    std::atomic<int> fetches = 0;
    TestWindow ui{[&, window_thread = QThread::currentThread()](const std::string&, const std::stop_token&) {
        EXPECT_NE(QThread::currentThread(), window_thread);
        ++fetches;
        return red_png({40, 20});
    }};
    ui.show(
        R"(Picture { id: picture; width: 100; height: 100; radius: 30; crop: true; source: "https://example.com/a.png" })");
    // Cropping scales 40 by 20 up to 200 by 100, which fills the square, so the top edge is red.
    // The corner at (2, 2) lies about 40 from the centre of the rounding at (30, 30), beyond the
    // radius of 30.
    wait_until([&] { return ui.screenshot().pixelColor(50, 2) == Qt::red; });
    EXPECT_NE(ui.screenshot().pixelColor(2, 2), Qt::red);

    // Uncropped, the picture becomes 100 by 50 and covers the heights 25 to 75: (50, 2) is now
    // empty and (50, 50) still red. It is redrawn without a second fetch.
    ui.evaluate("picture.crop = false");
    wait_until([&] { return ui.screenshot().pixelColor(50, 2) != Qt::red; });
    EXPECT_EQ(ui.screenshot().pixelColor(50, 50), Qt::red);
    EXPECT_EQ(fetches, 1);
}

TEST(Picture, FailsQuietlyAndNeverReadsAFileNamedByOutsideText) {
    TestWindow ui{[](const std::string&, const std::stop_token&) { return "no picture"; }};
    // Four ways to fail: an answer that is no picture, a name that only begins like a web address,
    // a file that does not exist, and a resource path that webSource must not let through.
    for (const QString source : {"'https://example.com/a.png'",
                                 "'httpx'",
                                 "'/missing.png'",
                                 "Assets.webSource(':/images/logo.svg')"}) {
        ui.show("Picture { id: picture; width: 32; height: 32; source: " + source + " }");
        wait_until([&] { return ui.evaluate("picture.status") == PictureItem::Failed; });
    }
}

TEST(Picture, ADrawingFromTheWebMayEmbedPicturesButNotNameFiles) {
    const auto drawing = [](const std::string& link) {
        return R"(<svg width="8" height="8"><image width="8" height="8" xlink:href=")" + link +
               R"("/></svg>)";
    };
    const auto embedded = [](const std::string& bytes) {
        return "data:;base64," + QByteArray::fromStdString(bytes).toBase64().toStdString();
    };
    const auto load = [](const std::string& bytes) {
        PictureLoader loader{[&](const std::string&, const std::stop_token&) { return bytes; }};
        return loader.load({.source = "https://example.com/badge.svg", .size = {8, 8}}, {}).image;
    };
    EXPECT_TRUE(has_pixel(load(drawing(embedded(red_png({8, 8})))), Qt::red));
    EXPECT_THROW(load(drawing(":/images/logo.svg")), Error);
    // The drawing inside the drawing names a file, so the rule has to hold at each level of
    // embedding.
    EXPECT_THROW(load(drawing(embedded(drawing(":/images/logo.svg")))), Error);
}

TEST(Picture, IsDrawnOnceItsDownloadComesAndStopsItWhenTheWindowCloses) {
    std::mutex mutex;
    // This kind of condition variable is needed for a wait that a stop token can end.
    std::condition_variable_any let_through;
    bool released = false;
    std::atomic<int> started = 0;
    std::atomic<bool> stopped = false;
    const auto stalling = [&](const std::string&, const std::stop_token& stop) -> std::string {
        ++started;
        {
            std::unique_lock lock{mutex};
            // Returns true once released, and false if the stop came first, which is the only way
            // to reach the lines below.
            if (let_through.wait(lock, stop, [&] { return released; }))
                return red_png({8, 8});
        }
        stopped = true;
        throw Error::cancellation();
    };
    const auto release = [&] {
        const std::scoped_lock lock{mutex};
        released = true;
        let_through.notify_all();
    };
    {
        TestWindow ui{stalling};
        ui.show(R"(Picture { id: picture; width: 32; height: 32; source: "https://example.com/slow.png" })");
        wait_until([&] { return started == 1; });
        EXPECT_EQ(ui.evaluate("picture.status"), PictureItem::Loading);
        release();
        wait_until([&] { return has_pixel(ui.screenshot(), Qt::red); });
    }
    // Closes the way again, so that the second download can end only through its stop token.
    released = false;
    {
        TestWindow ui{stalling};
        ui.show(
            R"(Picture { id: picture; width: 32; height: 32; source: "https://example.com/stalls.png" })");
        // The download must have begun before the window closes, or there would be nothing to stop
        // and the last wait would not end.
        wait_until([&] { return started == 2; });
        EXPECT_FALSE(stopped);
    }
    wait_until([&] { return stopped.load(); });
}

// What the server announces is held to a picture's bound before any of it is read.
TEST(Pictures, OneLargerThanAnyRealPictureIsRefusedBeforeItIsRead) {
    test::StandInWeb web;
    const auto url = std::string{"https://a.example/i.png"};
    const auto png = red_png({8, 8});
    const auto fetch = real_outside(net::HttpClient{}).fetch_picture;
    // One byte over 32 MiB is announced while the body stays tiny, so only the announced length
    // can cause the refusal.
    web.serve_answer(url, {.body = png, .claimed_length = (std::uint64_t{32} << 20) + 1});
    EXPECT_EQ(
        test::failure_of([&] { fetch(url, {}); }),
        "The answer from " + url +
            " is larger than 32 MiB, far more than any real one; it was refused and is not tried again");
    // The same address works afterwards, so the refusal belongs to that answer and not to the
    // address.
    web.serve_answer(url, {.body = png});
    EXPECT_EQ(fetch(url, {}), png);
}

// A picture is not worth a wait that nobody would see: a server that asks for one is not waited for.
TEST(Pictures, OneWhoseServerAsksForAWaitIsNotWaitedFor) {
    test::StandInWeb web;
    const auto url = std::string{"https://b.example/i.png"};
    const auto png = red_png({8, 8});
    const auto fetch = real_outside(net::HttpClient{}).fetch_picture;
    // A second try would succeed, so the failure together with the single request shows that none
    // was made.
    web.serve_in_turn(url, {{.status = 429, .headers = {{"Retry-After", "1"}}}, {.body = png}});
    EXPECT_TRUE(attempt([&] { fetch(url, {}); }));
    EXPECT_EQ(web.requests().size(), 1U);
}

} // namespace
} // namespace zorv::gui
