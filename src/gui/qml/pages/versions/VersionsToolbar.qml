import QtQuick
import QtQuick.Layouts
import Zorv

// The pager, the order, the filters and the search of the versions page.
Rectangle {
    id: root

    required property VersionsModel model

    height: Theme.inputHeight + 2 * Theme.gap
    color: Theme.bg

    Rectangle {
        y: root.height
        width: root.width
        height: Theme.gap
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, Theme.light ? 0.07 : 0.35) }
            GradientStop { position: 1; color: Tone.clear }
        }
    }

    RowLayout {
        anchors { fill: parent; margins: Theme.gap; leftMargin: Theme.gap * 1.5; rightMargin: Theme.gap * 1.5 }
        spacing: Theme.gap

        Item {
            implicitWidth: Math.max(pager.width, root.width / 4.5)
            implicitHeight: pager.height

            Pager {
                id: pager
                anchors.centerIn: parent
                page: root.model.page
                pageCount: root.model.pageCount
                onChosen: page => root.model.page = page
            }
        }
        Select {
            implicitWidth: 170
            framed: true
            options: [
                { value: VersionsModel.Newest, label: Tr.text(Messages.NewestFirst), icon: "angle_down" },
                { value: VersionsModel.Oldest, label: Tr.text(Messages.OldestFirst), icon: "angle_left" },
                { value: VersionsModel.ByName, label: Tr.text(Messages.ByName), icon: "text" },
            ]
            value: root.model.sort
            onChosen: value => root.model.sort = value
            Accessible.name: Tr.text(Messages.Sort)
        }
        IconButton {
            id: toggle
            implicitWidth: Theme.inputHeight
            selected: filters.active
            iconName: "text_align_center"
            tip: selected ? "" : Accessible.name
            tone: root.model.narrowed ? Tone.primary : Tone.panel
            onClicked: filters.active = !filters.active
            Accessible.name: Tr.text(Messages.Filters)
            Keys.onEscapePressed: filters.active = false
        }
        Item {
            implicitHeight: Theme.inputHeight
            Layout.fillWidth: true

            Loader {
                id: filters
                x: Math.min(toggle.x, root.width - width - 3 * Theme.gap) - parent.x
                y: Theme.inputHeight + Theme.gap
                active: false
                // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
                // qmllint disable unqualified
                sourceComponent: VersionFilterPanel { model: root.model }
                // qmllint enable unqualified
                Keys.onEscapePressed: { toggle.forceActiveFocus(); active = false }
            }
            SearchBar {
                anchors.fill: parent
                placeholderText: Tr.text(Messages.SearchVersions)
                text: root.model.search
                onTextEdited: root.model.search = text
            }
        }
    }
}
