import QtQuick
import QtQuick.Layouts
import Zorv

OnboardingStep {
    id: root

    picture: "splash3"
    title: Tr.text(Messages.OnboardingMigrateTitle)
    columnWidth: 520

    MigrateForm { id: form; implicitHeight: Math.max(180, Math.min(340, root.height - 160)); Layout.fillWidth: true }
    StepButton { text: Tr.text(Messages.Migrate); iconName: "cycle"; enabled: form.ready; onClicked: form.migrate() }
}
