import QtQuick
import Zorv

// The dialogs that are above every page.
Item {
    LazyView {
        view: Front.modal
        onLoaded: item.closeRequested.connect(() => Front.closeModal())
    }
    Loader { source: Front.onboarding ? "Onboarding.qml" : "" }
}
