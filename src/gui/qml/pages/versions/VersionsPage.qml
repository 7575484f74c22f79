pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorv

// Every version of the game, with each loader, to install and play without making an instance first.
Item {
    id: root

    readonly property var cells: versions.cells
    readonly property int page: versions.page

    function retry() {
        versions.retry()
        java.retry()
    }

    onPageChanged: scroller.contentY = 0

    VersionsModel { id: versions; onFilterChanged: scroller.contentY = 0 }
    JavaRuntimeModel { id: java }

    VersionsToolbar { id: toolbar; z: 1; width: root.width; model: versions }

    ScrollArea {
        id: scroller
        anchors { fill: parent; topMargin: toolbar.height }
        padding: Theme.gap * 1.5

        JavaRuntimePanel { model: java; Layout.fillWidth: true }
        EqualGrid {
            id: grid
            visible: versions.loading || !versions.empty
            columns: Math.max(1, Math.min(3, Math.floor(width / 270)))
            Layout.fillWidth: true
            Layout.preferredWidth: 0

            Repeater {
                model: versions.loading ? versions.pageSize : 0

                VersionCardSkeleton { width: grid.cellWidth }
            }
            Repeater {
                model: versions.loading ? 0 : versions.pageSize

                VersionCard {
                    required property int index

                    width: grid.cellWidth
                    visible: name !== ""
                    cell: root.cells[index]
                    onActivated: versions.act(index)
                }
            }
        }
        Placeholder {
            id: nothing
            visible: !grid.visible
            failed: versions.failure !== ""
            iconName: failed ? "error" : "search"
            text: failed ? Tr.text(Messages.CouldNotLoadTheVersions)
                         : Tr.text(Messages.NoVersionsMatchYourFilters)
            detail: versions.failure
            Layout.fillWidth: true
            Layout.minimumHeight: Math.max(implicitHeight, scroller.height * 2 / 3)

            Button {
                text: nothing.failed ? Tr.text(Messages.Retry) : Tr.text(Messages.ResetFilters)
                iconName: "refresh"
                tone: Tone.item
                onClicked: nothing.failed ? root.retry() : versions.resetFilters()
            }
        }
    }
}
