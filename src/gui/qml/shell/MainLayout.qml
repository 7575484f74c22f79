import QtQuick
import Zorv

// The frame around the pages.
Item {
    AppHeader { id: header; width: parent.width }
    Sidebar { id: sidebar; anchors { top: header.bottom; bottom: bottomBar.top } }
    LazyView {
        objectName: "page"
        anchors { left: sidebar.right; right: parent.right; top: header.bottom; bottom: bottomBar.top }
        clip: true
        view: Front.page
    }
    BottomBar { id: bottomBar; anchors.bottom: parent.bottom; width: parent.width }
}
