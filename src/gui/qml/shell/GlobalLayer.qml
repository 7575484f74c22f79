import QtQuick
import Zorv

// The dialogs that are above every page. The player's own steps aside for a task's question, and keeps its edits.
Item {
    id: root

    function giveWayToQuestions(dialog: Item) {
        dialog.visible = Qt.binding(() => !questions.dialog.component)
    }

    QuestionQueue { id: questions }

    LazyView {
        view: Front.modal
        onLoaded: {
            root.giveWayToQuestions(item)
            item.closeRequested.connect(() => Front.closeModal())
        }
    }
    Loader {
        source: Front.onboarding && !Front.loading ? "Onboarding.qml" : ""
        onLoaded: root.giveWayToQuestions(item)
    }
    LazyView {
        view: questions.dialog
        onLoaded: {
            item.accepted?.connect(answer => questions.accept(answer ?? "")) // qmllint disable type
            item.closeRequested.connect(() => questions.decline())
        }
    }
}
