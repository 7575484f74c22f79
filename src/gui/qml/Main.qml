import QtQuick
import QtQuick.Layouts
import Zorv

AppWindow {
    visible: true

    Loader {
        anchors.fill: parent
        focus: true
        source: Front.loading ? "LoadingPage.qml" : "MainLayout.qml"
        onLoaded: item.finished?.connect(() => Front.finishLoading())
    }
    GlobalLayer {}
}
