import QtQuick
import QtQuick.Layouts
import Zorv

// One version, its state, and the button that installs, plays or repairs it.
Surface {
    id: root

    required property var cell // A VersionCell.
    readonly property string name: cell.name
    readonly property string loader: cell.loader
    readonly property string type: cell.type
    readonly property int stage: cell.state
    readonly property bool installing: stage === VersionsModel.Installing
    readonly property color tint: Assets.loaderColor(loader) || Theme.primary
    property bool pressed

    readonly property var look: ({
        [VersionsModel.Missing]: { icon: "download", text: Tr.text(Messages.NotInstalled), tone: Tone.of(Theme.fg3, Tone.clear, Theme.item),
                   actionIcon: "download", action: Tr.text(Messages.Install) },
        [VersionsModel.Installing]: { icon: "spinner", text: Tr.text(Messages.InstallingVersion), tone: Tone.secondary,
                      actionIcon: "spinner", action: Tr.text(Messages.Working) },
        [VersionsModel.Installed]: { icon: "check", text: Tr.text(Messages.Installed), tone: Tone.success,
                     actionIcon: "play", action: Tr.text(Messages.Play) },
        [VersionsModel.Damaged]: { icon: "error", text: Tr.text(Messages.NeedsRepair), tone: Tone.warning,
                   actionIcon: "refresh", action: Tr.text(Messages.Repair) },
        [VersionsModel.NeedsPlugin]: { icon: "jigsaw", text: Tr.text(Messages.NeedsPlugin), tone: Tone.warning,
                       actionIcon: "jigsaw", action: Tr.text(Messages.Plugins) },
        [VersionsModel.LoaderMissing]: { icon: "download", text: Tr.text(Messages.LoaderNotInstalled), tone: Tone.of(Theme.fg3, Tone.clear, Theme.item),
                         actionIcon: "play", action: Tr.text(Messages.InstallAndPlay) },
    })[stage]

    signal activated()

    objectName: "version " + name
    height: 224
    radius: Theme.round2
    tone: Tone.of(Theme.fg, Theme.panelBorder, Tone.clear, Theme.panelHover)
    hovered: hover.hovered
    onNameChanged: pressed = false

    HoverHandler { id: hover }

    // A wash of the loader's colour tells the cards of one version apart at a glance.
    Rectangle {
        anchors { fill: parent; margins: Theme.border }
        radius: root.radius - Theme.border
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.faded(root.tint, 0.13) }
            GradientStop { position: 0.75; color: Theme.faded(root.tint, 0) }
        }
    }

    RowLayout {
        id: head
        anchors { left: parent.left; right: parent.right; margins: Theme.gap3 }
        height: 92
        spacing: Theme.gap3

        Picture { implicitWidth: 46; implicitHeight: 46; source: Assets.loaderPicture(root.loader) }
        ColumnLayout {
            spacing: Theme.gap / 2

            RowLayout {
                spacing: Theme.gap

                Heading { text: root.name; Layout.fillWidth: true; Layout.maximumWidth: Math.ceil(implicitWidth) }
                Badge {
                    text: Tr.versionType(root.type)
                    tone: root.type === "release" ? Tone.primary : root.type === "snapshot" ? Tone.template : Tone.item
                }
                Tag { visible: root.cell.local; text: Tr.text(Messages.Local) }
            }
            Label {
                text: Assets.loaderName(root.loader) + (root.cell.baseVersion && " for Minecraft " + root.cell.baseVersion)
                color: Theme.fg3
                Layout.fillWidth: true
            }
        }
    }
    Divider { anchors { left: parent.left; right: parent.right; bottom: action.top; bottomMargin: Theme.gap3 } }
    Badge {
        anchors { left: head.left; verticalCenter: action.verticalCenter }
        text: root.look.text
        iconName: root.look.icon
        busy: root.installing
        tone: root.look.tone
    }
    ShrinkingButton {
        id: action
        anchors { right: head.right; bottom: parent.bottom; bottomMargin: Theme.gap3 }
        height: 30
        horizontalPadding: Theme.gap3
        enabled: !root.installing
        busy: root.installing
        text: root.look.action
        iconName: root.look.actionIcon
        iconSize: 14
        bold: true
        tone: root.stage === VersionsModel.Installed ? (root.pressed ? Tone.success : Tone.primary) : root.pressed ? Tone.secondary : Tone.item
        disabledTone: Tone.secondary
        color: foreground
        onClicked: { root.pressed = true; root.activated() }
        Accessible.description: root.name
    }
}
