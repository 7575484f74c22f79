import QtQuick
import Zorv

// Rows of equally wide cells: give each child `width: grid.cellWidth`.
Grid {
    readonly property real cellWidth: Math.floor((width - (columns - 1) * spacing) / columns)

    columns: 1
    spacing: Theme.gap
}
