pragma ComponentBehavior: Bound
import QtQuick
import Zorv

Item {
    id: root

    required property PackageViewModel view

    ScrollList {
        id: list
        anchors { fill: parent; margins: Theme.gap2 }
        spacing: Theme.gap
        model: root.view.versions
        delegate: PackageVersionRow { width: list.rowWidth; onInstallRequested: root.view.installVersion(row.contentVersion) }
    }

    Placeholder {
        anchors.fill: parent
        visible: list.count === 0
        loading: root.view.loadingVersions
        failed: root.view.versionsError !== ""
        iconName: failed ? "error" : "tag"
        text: loading || failed ? "" : "No versions listed"
        detail: root.view.versionsError
    }
}
