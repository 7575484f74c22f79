import QtQuick
import QtQuick.Layouts
import Zorv

// The choice of another launcher's instances to take over. Give it a size, and a button that calls `migrate`.
Item {
    id: root

    readonly property var modes: [
        { value: false, label: Tr.text(Messages.MigrationCopy), icon: "copy", tip: Tr.text(Messages.MigrationCopyTip) },
        { value: true, label: Tr.text(Messages.MigrationLink), icon: "link", tip: Tr.text(Messages.MigrationLinkTip) }
    ]

    readonly property bool ready: migration.canMigrate
    // The first control, once the formats have come.
    readonly property Item firstControl: form.visible ? launcher : null

    function migrate() {
        migration.migrate()
    }

    MigrationModel { id: migration }

    Placeholder {
        anchors.fill: parent
        visible: !form.visible
        loading: migration.loading
        iconName: "jigsaw"
        text: loading ? "" : Tr.text(Messages.NoMigrationFormats)
    }
    ScrollArea {
        id: form
        anchors.fill: parent
        visible: migration.formats.length > 0
        padding: Theme.gap3
        spacing: 0

        FormSection {
            title: Tr.text(Messages.MigrationLauncher)
            iconName: "star"

            Select {
                id: launcher
                objectName: "launcher"
                framed: true
                options: migration.format ? migration.formats : [{ value: null, label: Tr.text(Messages.NoChoice) }, ...migration.formats]
                value: migration.format || null
                onChosen: value => migration.format = value ?? ""

                Layout.fillWidth: true
            }
        }
        Placeholder {
            id: notice
            visible: text !== ""
            text: migration.notice
            loading: migration.checking
            failed: migration.failed
            iconName: failed ? "error" : "honeycomb"

            Layout.fillWidth: true
        }
        FormSection {
            visible: !notice.visible
            title: Tr.text(Messages.MigrationInstances)
            iconName: "honeycomb"
            tip: Tr.text(Messages.MigrationInstancesTip)

            OptionButtonGroup {
                perRow: 2
                options: Options.fromTexts(migration.found)
                values: migration.picked
                onValuesChosen: values => migration.picked = values
            }
        }
        FormSection {
            visible: !notice.visible
            title: Tr.text(Messages.MigrationMode)
            iconName: "link"

            OptionButtonGroup { options: root.modes; value: migration.link; onChosen: value => migration.link = value }
            Paragraph {
                text: Options.find(root.modes, migration.link).tip
                color: Theme.fg3
                font.pixelSize: Theme.font0

                Layout.leftMargin: Theme.gap
            }
        }
    }
}
