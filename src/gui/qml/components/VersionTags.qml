import QtQuick
import Zorv

// One tag for each of the first `limit` versions.
Row {
    id: root

    required property var versions
    property int limit: 3

    spacing: Theme.gap

    Repeater {
        model: Array.from(root.versions).slice(0, root.limit)

        Tag {
            required property string modelData
            text: modelData
        }
    }
}
