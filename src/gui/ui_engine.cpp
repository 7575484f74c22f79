/*
 * Sets up the QML engine of the window and its links to the network and the browser. The first
 * engine registers the QML types for the whole process, and each engine adds its own import path
 * and icon provider. Components are then made by name through `create`, and code that holds only a
 * QML object gets back to its engine through `of`.
 */
#include "gui/ui_engine.h"

#include "base/error.h"
#include "gui/pictures/icon_provider.h"
#include "gui/theme/messages.h"
#include "gui/theme/ui_language.h"
#include "net/download.h"
#include "platform/opener.h"
#include "platform/process.h"
#include "platform/system.h"

#include <QQmlComponent>

void qml_register_types_Zorv();

namespace zorv::gui {
namespace {

std::string download_picture(const std::string& address, const net::HttpClient& client,
                             const std::stop_token& stop) {
    // 32 << 20 is 33554432 bytes, or 32 MiB.
    constexpr std::uint64_t largest = 32 << 20;
    return net::download_request(address, client, stop).read_body(largest);
}

// Tries the browsers in turn until one starts. True means that the process was started, not that
// the pages were opened.
bool open_browser_window(const std::vector<std::string>& addresses) {
    using enum platform::Stream;
    platform::Command command{.arguments = {"--new-window"}};
    command.arguments.insert(command.arguments.end(), addresses.begin(), addresses.end());
    for (const auto* browser : {"firefox", "chrome", "msedge"}) {
        // The same command is used again with another program, such as "firefox" with ".exe" after
        // it on Windows.
        command.program = std::string{browser}.append(platform::host_system().executable_suffix);
        const auto failure = attempt([&] {
            platform::Child::spawn(
                command,
                {.input = Null, .output = Null, .error = Null, .lifetime = platform::Lifetime::Detached});
        });
        if (!failure)
            return true;
        log_dropped_failure("the next browser is tried", *failure);
    }
    return false;
}

// The QML engine would otherwise own a singleton that its callback returns and delete it at the
// end. `Appearance` is a member of the engine and `UiLanguage` a static object, so neither may be
// deleted that way.
QObject* lent(QObject& object) {
    QJSEngine::setObjectOwnership(&object, QJSEngine::CppOwnership);
    return &object;
}

void register_types() {
    // Nothing else refers to the generated registrations, and a static library drops what is not referred to.
    [[maybe_unused]] const volatile auto registrations = &qml_register_types_Zorv;

    // A module of their own, because the singletons that read them cannot import the module that they are in.
    qmlRegisterSingletonType<Appearance>(
        "Zorv.Preferences", 1, 0, "Appearance", [](QQmlEngine* engine, QJSEngine*) {
            // Each engine has an `Appearance` of its own, while `UiLanguage` is shared by all. The
            // cast throws if the engine is not a `UiEngine`.
            return lent(dynamic_cast<UiEngine&>(*engine).appearance());
        });
    qmlRegisterSingletonType<UiLanguage>("Zorv.Preferences", 1, 0, "UiLanguage", [](QQmlEngine*, QJSEngine*) {
        return lent(UiLanguage::instance());
    });
    // The pages find it in Zorv; `Tr` reads it here.
    qmlRegisterSingletonType<Messages>("Zorv.Preferences", 1, 0, "Messages", Messages::create);
}

} // namespace

Outside real_outside(const net::HttpClient& client) {
    // A picture is not worth a wait that nobody would see: it fails and is not shown.
    return {.fetch_picture =
                [client = client.bounding_waits(std::chrono::milliseconds{0})](const std::string& address,
                                                                               const std::stop_token& stop) {
                    return download_picture(address, client, stop);
                },
            .open_link = platform::open_with_system,
            .open_browser_window = open_browser_window};
}

// `pictures_` is built from `outside_`, which works because `outside_` is declared first in the
// class. Keep that order.
UiEngine::UiEngine(Outside outside) : outside_{std::move(outside)}, pictures_{outside_.fetch_picture} {
    static std::once_flag registered;
    std::call_once(registered, register_types);
    addImportPath("qrc:/qml");
    // The engine takes ownership of the provider, hence the `release`.
    addImageProvider("icon", std::make_unique<IconProvider>().release());
}

// The object must have been made by a `UiEngine`: `qmlEngine` gives null for one without an
// engine, and that is dereferenced here.
UiEngine& UiEngine::of(const QObject& object) {
    return dynamic_cast<UiEngine&>(*qmlEngine(&object));
}

std::unique_ptr<QObject> UiEngine::create(const QString& component, const QVariantMap& properties) {
    QQmlComponent source{this, QUrl{"qrc:/qml/Zorv/" + component + ".qml"}};
    std::unique_ptr<QObject> object{source.isReady() ? source.createWithInitialProperties(properties)
                                                     : nullptr};
    // Covers both a file that did not load and one whose object could not be made. "Main" stands
    // for "qrc:/qml/Zorv/Main.qml".
    if (!object)
        fail("Failed to create {}: {}", component.toStdString(), source.errorString().toStdString());
    return object;
}

} // namespace zorv::gui
