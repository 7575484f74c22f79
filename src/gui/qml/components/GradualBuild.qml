import QtQuick

// A window full of rows takes longer to build than a frame lasts, so a view builds them a few at a time:
// bind the view's `displayMarginEnd` to `margin`, which grows by `step` rows a frame until the view is full.
Timer {
    required property Item view
    required property real rowHeight
    property int first: 1 // The first frame also builds the page, so it takes few.
    property int step: 1
    property bool ready: true
    property int built: first

    readonly property real margin: Math.min(0, built * rowHeight - 1 - view.height)
    readonly property bool waiting: ready && built === 0 // For a stand-in to show until the first rows.

    interval: 16
    repeat: true
    running: ready && margin < 0
    onTriggered: built += step
}
