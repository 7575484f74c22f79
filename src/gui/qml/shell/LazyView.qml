import QtQuick
import Zorv

// Shows `view`, a { component, properties }, and builds it afresh whenever that is set.
Loader {
    required property var view

    onViewChanged: {
        source = ""
        if (view.component)
            setSource(view.component + ".qml", view.properties)
    }
}
