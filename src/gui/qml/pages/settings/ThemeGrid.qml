pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorv

// A card for each of `themes`, showing its own colours.
EqualGrid {
    id: root

    required property var themes
    required property var chosenIds
    property bool layered // Several may be chosen, and their order counts.
    readonly property var shownIds: Array.from(chosenIds).filter(id => themes.some(theme => theme.id === id))

    signal pressed(string id)

    columns: width < 480 ? 2 : 3
    spacing: Theme.gap2
    Layout.fillWidth: true
    Layout.preferredWidth: 1

    Repeater {
        model: root.themes

        ThemeCard {
            required property var modelData
            readonly property int place: root.shownIds.indexOf(modelData.id)

            width: root.cellWidth
            theme: modelData
            selected: place >= 0
            mark: root.layered ? place + 1 : ""
            onClicked: root.pressed(modelData.id)
            Accessible.role: root.layered ? Accessible.CheckBox : Accessible.RadioButton
        }
    }
}
