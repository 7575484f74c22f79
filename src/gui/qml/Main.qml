import QtQuick
import Zorv

AppWindow {
    visible: true
    // The smallest the pages are laid out for, as zoomed, though never more than the screen holds.
    minimumWidth: Math.min(Math.ceil(800 * Theme.zoom), Screen.desktopAvailableWidth || Infinity)
    minimumHeight: Math.min(Math.ceil(600 * Theme.zoom), Screen.desktopAvailableHeight || Infinity)

    Loader {
        id: page
        anchors.fill: parent
        focus: true
        source: Front.loading ? "LoadingPage.qml" : "MainLayout.qml"
    }
    // Only the loading page finishes.
    Connections {
        target: page.item
        ignoreUnknownSignals: true
        function onFinished() { Front.finishLoading() }
    }
    GlobalLayer {}
}
