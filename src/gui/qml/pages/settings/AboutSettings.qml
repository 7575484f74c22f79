import QtQuick
import Zorv

ScrollArea {
    id: root

    readonly property var facts: model.facts

    padding: Theme.gap3
    spacing: 0

    AboutModel { id: model }

    FormSection {
        title: Tr.text("Application", "برنامه")
        iconName: "box"

        AboutTable {
            rows: [
                { icon: "id_card", label: Tr.text("Name", "نام"), value: root.facts.name },
                { icon: "tag", label: Tr.text("Version", "نسخه"), value: root.facts.version },
                { icon: "package", label: Tr.text("Package type", "نوع بسته"), value: root.facts.packageType },
                { icon: "hammer", label: Tr.text("Build number", "شمارهٔ ساخت"), value: root.facts.buildNumber },
                { icon: "calendar", label: Tr.text("Release date", "تاریخ انتشار"), value: root.facts.releaseDate }
            ]
        }
    }
    FormSection {
        title: Tr.text("System", "سیستم")
        iconName: "desktop"

        AboutTable {
            rows: [
                { icon: "desktop", label: Tr.text("Operating system", "سیستم عامل"), value: root.facts.system },
                { icon: "text", label: Tr.text("OS version", "نسخهٔ سیستم عامل"), value: root.facts.systemVersion },
                { icon: "bookmark", label: Tr.text("Edition", "ویرایش"), value: root.facts.edition || Tr.text("Unknown", "نامشخص") },
                { icon: "cpu", label: Tr.text("Bitness", "بیتی"), value: root.facts.bitness },
                { icon: "gear", label: Tr.text("Architecture", "معماری"), value: root.facts.architecture }
            ]
        }
    }
}
