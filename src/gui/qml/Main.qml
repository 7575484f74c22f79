import QtQuick
import Zorv

AppWindow {
    visible: true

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
