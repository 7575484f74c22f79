import QtQuick
import Zorv

// A Button that gives way under the pointer. Only its looks shrink, or it would slip out from under it.
Button {
    id: root

    property real squeeze: hovered && enabled ? 0.82 : 1

    Behavior on squeeze { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
    Binding { target: root.background; property: "scale"; value: root.squeeze }
    Binding { target: root.contentItem; property: "scale"; value: root.squeeze }
}
