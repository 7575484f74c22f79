import QtQuick
import Zorv

// A button that is only an icon. Its `tip` is also its accessible name.
Button {
    implicitWidth: iconSize + 2 * Theme.gap
    implicitHeight: implicitWidth
    horizontalPadding: 0
}
