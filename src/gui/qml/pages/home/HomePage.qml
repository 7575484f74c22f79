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

        objectName: "cards"
        anchors { left: parent.left; right: parent.right; top: toolbar.bottom; bottom: parent.bottom }
        anchors { leftMargin: root.margin / 2; topMargin: Theme.gap }
        rightMargin: root.margin / 2
        bottomMargin: root.margin / 2
        columns: Math.max(1, Math.min(4, Math.floor(width / minimumCellWidth)))
        minimumCellWidth: 290
        cellHeight: 110 + root.margin
        displayMarginEnd: building.margin
        highlightFollowsCurrentItem: false
        keyNavigationEnabled: true
        model: home.cards

        // The arrows hand the focus on as Tab does, so that the card they reach shows the ring. The card takes it
        // before it becomes current: a current card would get it first, and without the ring.
        function focusCell(index: int) {
            if (index < 0 || index >= count)
                return
            positionViewAtIndex(index, GridView.Contain)
            itemAtIndex(index)?.card.forceActiveFocus(Qt.TabFocusReason)
        }
        Keys.onLeftPressed: focusCell(currentIndex - 1)
        Keys.onRightPressed: focusCell(currentIndex + 1)
        Keys.onUpPressed: focusCell(currentIndex - columns)
        Keys.onDownPressed: focusCell(currentIndex + columns)

        // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
        // qmllint disable unqualified
        delegate: FocusScope {
            id: cell

            required property int index
            required property string title
            required property string itemIcon
            required property string sourcePlugin
            required property bool selected
            required property bool creates
            required property string gameSide
            required property string loaderName
            required property bool loaderMissing
            required property string gameVersion
            readonly property Item card: cardItem

            width: grid.cellWidth
            height: grid.cellHeight
            onActiveFocusChanged: if (activeFocus) grid.currentIndex = index

            HomeCard {
                id: cardItem
                objectName: "homeCard"
                anchors { fill: parent; margins: root.margin / 2 }
                focus: true
                text: cell.title
                selected: cell.selected
                creates: cell.creates
                itemIcon: cell.itemIcon
                sourcePlugin: cell.sourcePlugin
                gameSide: cell.gameSide
                loaderName: cell.loaderName
                loaderMissing: cell.loaderMissing
                gameVersion: cell.gameVersion
                onClicked: home.press(cell.index)
            }
        }
        // qmllint enable unqualified
    }

    GradualBuild { id: building; view: grid; rowHeight: grid.cellHeight; step: 2; ready: !home.loading }

    Loader {
        anchors { fill: grid; topMargin: grid.cellHeight; bottomMargin: grid.cellHeight / 2 }
        active: home.cards.count === 1

        // qmllint disable unqualified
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
        // qmllint enable unqualified
    }
}
