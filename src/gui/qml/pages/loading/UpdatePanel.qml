import QtQuick
import QtQuick.Layouts
import Zorv

// A newer launcher: its offer, its download, and why that failed.
Panel {
    id: root

    required property LoadingModel model
    readonly property bool failed: model.phase === LoadingModel.Failed
    readonly property bool downloading: model.phase === LoadingModel.Downloading
    readonly property bool working: downloading || model.phase === LoadingModel.Installing

    signal declined()

    // Persian reads the whole panel from the right; the version numbers are Latin text, so they still run
    // from the left.
    LayoutMirroring.enabled: Tr.persian
    LayoutMirroring.childrenInherit: true

    ColumnLayout {
        width: root.availableWidth
        spacing: Theme.gap3

        RowLayout {
            spacing: Theme.gap2

            Surface {
                implicitWidth: 44
                implicitHeight: 44
                tone: root.failed ? Tone.error : Tone.primary

                Icon { anchors.centerIn: parent; name: root.failed ? "error" : "download"; size: 20; color: parent.foreground }
            }
            ColumnLayout {
                spacing: Theme.gap / 2

                Paragraph {
                    text: root.failed ? Tr.text("Update failed", "آپدیت ناموفق بود") : Tr.text("Update available", "آپدیت جدید موجود است")
                    color: root.failed ? Theme.error : Theme.fg
                    font { pixelSize: Theme.font2; bold: true }
                }
                Paragraph {
                    text: root.failed ? Tr.text("Try again, or skip this update and keep using the current version.",
                                                "دوباره تلاش کنید یا این آپدیت را رد کنید و با نسخهٔ فعلی ادامه دهید.")
                                      : Tr.text("A new version of Zorv Launcher is ready to install.",
                                                "نسخهٔ جدیدی از Zorv Launcher برای نصب آماده است.")
                    color: Theme.fg2
                }
            }
        }
        RowLayout {
            spacing: Theme.gap2

            InfoRow { label: Tr.text("Current version", "نسخهٔ فعلی"); value: Front.launcherVersion }
            Icon { name: Tr.persian ? "arrow_left" : "arrow_right"; color: Theme.fg3 }
            InfoRow { label: Tr.text("New version", "نسخهٔ جدید"); value: root.model.newVersion; highlighted: true }
        }
        RowLayout {
            visible: !root.failed
            spacing: Theme.gap

            Icon { name: "refresh"; size: 14; color: Theme.fg3 }
            Paragraph {
                text: Tr.text("The launcher restarts automatically after installing.", "لانچر پس از نصب به‌صورت خودکار دوباره اجرا می‌شود.")
                color: Theme.fg3
                font.pixelSize: Theme.font0
            }
        }
        ColumnLayout {
            visible: root.working
            spacing: Theme.gap

            RowLayout {
                Label {
                    text: root.downloading ? Tr.text("Downloading update...", "در حال دانلود آپدیت...")
                                           : Tr.text("Installing update...", "در حال نصب آپدیت...")
                    color: Theme.fg2
                    Layout.fillWidth: true
                }
                Label {
                    visible: root.downloading
                    text: Math.round(root.model.progress * 100) + "%"
                    color: Theme.fg3
                    font.pixelSize: Theme.font0
                }
            }
            ProgressBar { value: root.model.progress; Layout.fillWidth: true }
        }
        Panel {
            id: details
            visible: root.failed
            padding: Theme.gap2
            radius: Theme.round
            tone: Tone.error
            Layout.fillWidth: true

            ColumnLayout {
                width: details.availableWidth
                spacing: Theme.gap / 2

                IconTitle { text: Tr.text("Error details", "جزئیات خطا"); iconName: "error"; color: Theme.error }
                Paragraph { text: root.model.failure; color: Theme.fg2; font.pixelSize: Theme.font0 }
            }
        }
        EqualGrid {
            id: choices
            visible: !root.working
            columns: 2
            spacing: Theme.gap2
            Layout.fillWidth: true
            Layout.preferredWidth: 0

            Button {
                width: choices.cellWidth
                text: Tr.text("Not now", "بعداً")
                iconName: "cross"
                tone: Tone.item
                onClicked: root.declined()
            }
            Button {
                width: choices.cellWidth
                text: root.failed ? Tr.text("Retry", "تلاش دوباره") : Tr.text("Update now", "همین حالا آپدیت کن")
                iconName: root.failed ? "refresh" : "download"
                tone: Tone.primary
                onClicked: root.model.install()
            }
        }
    }
}
