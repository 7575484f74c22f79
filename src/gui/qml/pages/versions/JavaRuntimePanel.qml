import QtQuick
import QtQuick.Layouts
import Zorv

// Names the Java that the latest release needs, and prepares it.
Panel {
    id: root

    required property JavaRuntimeModel model

    padding: Theme.gap2

    RowLayout {
        width: root.availableWidth
        spacing: Theme.gap2

        IconChip { implicitWidth: 30; iconName: "gear" }
        ColumnLayout {
            spacing: 2

            Label {
                text: root.model.majorVersion ? Tr.text(Messages.JavaMajorRuntime, { major: root.model.majorVersion })
                                        : Tr.text(Messages.JavaRuntime)
                font.bold: true
            }
            Paragraph {
                text: root.model.majorVersion
                    ? Tr.text(Messages.JavaRequirement, { major: root.model.majorVersion })
                    : Tr.text(Messages.JavaRequirementUnknown)
                color: Theme.fg3
                font.pixelSize: Theme.font0
                horizontalAlignment: Text.AlignLeft
            }
        }
        ShrinkingButton {
            enabled: root.model.majorVersion > 0 && !root.model.preparing
            busy: root.model.preparing
            text: busy ? Tr.text(Messages.PreparingJava) : Tr.text(Messages.PrepareJava)
            iconName: "download"
            iconSize: 14
            tone: Tone.item
            disabledTone: root.model.requested ? Tone.primary : Tone.disabled
            color: foreground
            onClicked: root.model.prepare()
        }
    }
}
