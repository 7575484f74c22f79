import QtQuick
import Zorv

// The player's instances or templates as a grid of cards.
Item {
    id: root

    readonly property int margin: 20

    HomeModel { id: home; onFilterChanged: grid.positionViewAtBeginning() }

    HomeToolbar {
        id: toolbar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        anchors { leftMargin: root.margin; rightMargin: root.margin; topMargin: Theme.gap3 }
        model: home
    }

    ScrollGrid {
        id: grid

        // A window full of cards takes longer to build than a frame lasts, so they come a few rows at a time.
        // The first frame also builds the page, so it takes a single row.
        property int builtRows: 1

        objectName: "cards"
        anchors { left: parent.left; right: parent.right; top: toolbar.bottom; bottom: parent.bottom }
        anchors { leftMargin: root.margin / 2; topMargin: Theme.gap }
        rightMargin: root.margin / 2
        bottomMargin: root.margin / 2
        columns: Math.max(1, Math.min(4, Math.floor(width / minimumCellWidth)))
        minimumCellWidth: 290
        cellHeight: 110 + root.margin
        displayMarginEnd: Math.min(0, builtRows * cellHeight - 1 - height)
        highlightFollowsCurrentItem: false
        keyNavigationEnabled: true
        model: home.cards

        delegate: FocusScope {
            id: cell

            required property int index
            required property var row

            width: grid.cellWidth
            height: grid.cellHeight
            onActiveFocusChanged: if (activeFocus) grid.currentIndex = index

            HomeCard {
                objectName: "homeCard"
                anchors { fill: parent; margins: root.margin / 2 }
                focus: true
                item: cell.row
                onClicked: home.press(cell.index)
            }
        }
    }

    Timer {
        interval: 16
        repeat: true
        running: !home.loading && grid.displayMarginEnd < 0
        onTriggered: grid.builtRows += 2
    }

    Loader {
        anchors { fill: grid; topMargin: grid.cellHeight; bottomMargin: grid.cellHeight / 2 }
        active: home.cards.count === 1

        sourceComponent: Placeholder {
            loading: home.loading
            failed: home.error !== ""
            iconName: failed ? "error" : home.allFilteredOut ? "search" : "box_dot"
            text: loading ? "" : failed ? "Failed to load your instances"
                : home.allFilteredOut ? "Nothing matches" : "No instances yet"
            detail: loading ? "" : home.error
                || (home.allFilteredOut ? "Try another search or filter." : "Create one to start playing.")

            Button {
                visible: home.error !== ""
                text: "Retry"
                iconName: "refresh"
                tone: Tone.item
                onClicked: home.reload()
            }
        }
    }
}
