pragma ComponentBehavior: Bound
import QtQuick
import Zorv

// A tag for each of the `loaders`, which are ids.
Repeater {
    id: root

    required property var loaders
    property bool compact

    model: loaders

    LoaderTag {
        required property string modelData

        loader: modelData
        compact: root.compact
    }
}
