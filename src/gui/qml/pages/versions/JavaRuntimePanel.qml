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
                text: root.model.majorVersion ? Tr.text("Java %1 runtime", "اجرای جاوا %1").arg(root.model.majorVersion)
                                        : Tr.text("Java runtime", "اجرای جاوا")
                font.bold: true
            }
            Paragraph {
                text: root.model.majorVersion
                    ? Tr.text("Minecraft requires Java %1. Zorv Launcher checks for a system installation first and downloads Azul Zulu if it is missing.",
                              "ماینکرفت به جاوا %1 نیاز دارد. ابتدا نسخهٔ سیستم بررسی می‌شود و در صورت نبود، Azul Zulu دانلود می‌شود.").arg(root.model.majorVersion)
                    : Tr.text("The required Java version could not be determined yet.", "نسخهٔ موردنیاز جاوا هنوز مشخص نشده است.")
                color: Theme.fg3
                font.pixelSize: Theme.font0
                horizontalAlignment: Text.AlignLeft
            }
        }
        ShrinkingButton {
            enabled: root.model.majorVersion > 0 && !root.model.preparing
            busy: root.model.preparing
            text: busy ? Tr.text("Preparing Java...", "در حال آماده‌سازی جاوا...") : Tr.text("Prepare Java (Zulu)", "آماده‌سازی جاوا (Zulu)")
            iconName: "download"
            iconSize: 14
            tone: Tone.item
            disabledTone: root.model.requested ? Tone.primary : Tone.disabled
            color: foreground
            onClicked: root.model.prepare()
        }
    }
}
