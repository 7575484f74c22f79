import QtQuick
import QtQuick.Layouts
import Zorv

// The choice of another launcher's instances to take over. Give it a size, and a button that calls `migrate`.
Item {
    id: root

    readonly property var modes: [
        { value: false, label: "Copy", icon: "copy", tip: "Unique copies of the launcher's instances will be created" },
        {
            value: true, label: "Link", icon: "link",
            tip: "The launcher's instances will be linked to this launcher. "
                 + "Changes to the launcher's instances will affect this launcher, and vice versa."
        }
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
        text: loading ? "" : "No launcher formats available. Please install some from plugins."
    }
    ScrollArea {
        id: form
        anchors.fill: parent
        visible: migration.formats.length > 0
        padding: Theme.gap3
        spacing: 0

        FormSection {
            title: "Launcher"
            iconName: "star"

            Select {
                id: launcher
                objectName: "launcher"
                framed: true
                options: migration.format ? migration.formats : [Options.none, ...migration.formats]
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
            title: "Instances"
            iconName: "honeycomb"
            tip: "Instances to migrate from the launcher. If none are selected, all instances will be migrated."

            OptionButtonGroup {
                perRow: 2
                options: Options.fromTexts(migration.found)
                values: migration.picked
                onValuesChosen: values => migration.picked = values
            }
        }
        FormSection {
            visible: !notice.visible
            title: "Mode"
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
