import QtQuick
import Zorv

ScrollArea {
    id: root

    readonly property var facts: model.facts

    padding: Theme.gap3
    spacing: 0

    AboutModel { id: model }

    FormSection {
        title: Tr.text(Messages.Application)
        iconName: "box"

        AboutTable {
            rows: [
                { icon: "id_card", label: Tr.text(Messages.Name), value: root.facts.name },
                { icon: "tag", label: Tr.text(Messages.Version), value: root.facts.version },
                { icon: "package", label: Tr.text(Messages.PackageType), value: root.facts.packageType },
                { icon: "hammer", label: Tr.text(Messages.BuildNumber), value: root.facts.buildNumber },
                { icon: "calendar", label: Tr.text(Messages.ReleaseDate), value: root.facts.releaseDate }
            ]
        }
    }
    FormSection {
        title: Tr.text(Messages.System)
        iconName: "desktop"

        AboutTable {
            rows: [
                { icon: "desktop", label: Tr.text(Messages.OperatingSystem), value: root.facts.system },
                { icon: "text", label: Tr.text(Messages.OsVersion), value: root.facts.systemVersion },
                { icon: "bookmark", label: Tr.text(Messages.Edition), value: root.facts.edition || Tr.text(Messages.Unknown) },
                { icon: "cpu", label: Tr.text(Messages.Bitness), value: root.facts.bitness },
                { icon: "gear", label: Tr.text(Messages.Architecture), value: root.facts.architecture }
            ]
        }
    }
}
