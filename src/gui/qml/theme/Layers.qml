pragma Singleton
import QtQuick

// What floats above the pages. AppWindow provides the layers; they are zoomed with everything else.
QtObject {
    property Item modals
    property Item popovers
    property int openPopovers

    // The Tip under the pointer, and the pointer in scene coordinates.
    property QtObject tip
    property point tipPosition
}
