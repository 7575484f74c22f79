import QtQuick
import Zorv

// A built-in picture ("asset:logo"), an http or https address, or a file path.
PictureItem {
    id: root

    // A built-in picture to show until this one is ready, and if it fails.
    property string fallback

    zoom: Theme.zoom

    Loader {
        anchors.fill: parent
        active: root.status === PictureItem.Loading || root.status === PictureItem.Failed
        sourceComponent: root.fallback ? substitute : root.status === PictureItem.Failed ? failure : blank
    }

    // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
    // qmllint disable unqualified
    Component {
        id: substitute
        PictureItem { source: root.fallback; radius: root.radius; crop: root.crop; zoom: root.zoom }
    }
    Component {
        id: failure
        Icon { name: "error"; color: Theme.fg3 }
    }
    Component {
        id: blank
        Rectangle { color: Theme.itemHover; radius: root.radius }
    }
    // qmllint enable unqualified
}
