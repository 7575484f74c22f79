/*
 * Passes text to the clipboard and addresses to the system, parsing each address first and handing
 * on the parsed form rather than the given text.
 */
#include "gui/desktop.h"

#include "base/error.h"
#include "gui/ui_engine.h"
#include "net/url.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>

namespace zorv::gui {

void Desktop::copy(const QString& text) const {
    QGuiApplication::clipboard()->setText(text);
}

void Desktop::openLink(const QString& address) const {
    if (const auto url = net::Url::parse(address.trimmed().toStdString()))
        ignore_failure("the system's opener shows its own error",
                       [&] { UiEngine::of(*this).outside().open_link(url->text); });
}

void Desktop::openLinks(const QStringList& addresses) const {
    std::vector<std::string> links;
    // Addresses that do not parse are left out, so the count below is of usable links only.
    for (const auto& address : addresses)
        if (const auto url = net::Url::parse(address.trimmed().toStdString()))
            links.push_back(url->text);
    const auto& open_window = UiEngine::of(*this).outside().open_browser_window;
    // A single link, a missing window opener or one that returns false falls through to opening
    // the links one by one, where `openLink` parses each address again.
    if (links.size() > 1 && open_window && open_window(links))
        return;
    for (const auto& address : addresses)
        openLink(address);
}

QString Desktop::localPath(const QUrl& url) const {
    // Qt's own save dialog hands back a typed file name as a bare path rather than a file address.
    const auto path = url.scheme().isEmpty() ? url.path(QUrl::FullyDecoded) : url.toLocalFile();
    return QDir::toNativeSeparators(path);
}

} // namespace zorv::gui

#include "moc_desktop.cpp"
