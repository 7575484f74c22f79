pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorv

Card {
    id: root

    required property var theme // { name, description, preview }
    property string mark // Shown in place of the tick while it is selected.
    readonly property var preview: theme.preview

    text: theme.name
    tone: Tone.panel
    radius: Theme.round
    padding: Theme.gap3
    Accessible.checked: selected

    // Nothing replaces this item, so that making it at once, as its ids require, costs nothing.
    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: Theme.gap3

        RowLayout {
            Label { text: root.text; font.bold: true; Layout.fillWidth: true; Accessible.ignored: true }
            Badge { opacity: root.selected; tone: Tone.selected; text: root.mark; iconName: root.mark ? "" : "check"; bold: true }
        }
        Surface {
            implicitHeight: 128
            color: root.preview.bg
            Layout.fillWidth: true

            ColumnLayout {
                anchors { fill: parent; margins: Theme.gap3 }
                spacing: Theme.gap2

                Row {
                    spacing: Theme.gap

                    Repeater {
                        model: [root.preview.item, root.preview.primary, root.preview.secondary]

                        ColorSwatch {
                            required property color modelData
                            color: modelData
                            border.color: Theme.faded(description.color, 0.25)
                        }
                    }
                }
                Paragraph {
                    id: description
                    text: root.theme.description
                    color: root.preview.fg.a > 0 ? root.preview.fg : Theme.fg
                    elide: Text.ElideRight
                    Layout.fillHeight: true
                }
            }
        }
    }
}
