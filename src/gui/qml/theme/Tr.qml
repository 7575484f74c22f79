pragma Singleton
import QtQuick
import Zorv.Preferences

// Texts that exist in both languages. A binding that calls these follows a change of language.
QtObject {
    // The window registers its preferences as it starts, out of the lint's sight.
    // qmllint disable unqualified
    readonly property bool persian: UiLanguage.persian
    // qmllint enable unqualified

    function text(english: string, farsi: string): string {
        return persian ? farsi : english
    }

    function versionType(type: string): string {
        switch (type) {
        case "release": return text("Release", "پایدار")
        case "snapshot": return text("Snapshot", "اسنپ‌شات")
        case "old_alpha": return text("Old Alpha", "آلفای قدیمی")
        case "old_beta": return text("Old Beta", "بتای قدیمی")
        default: return text("Other", "سایر")
        }
    }

    function minecraftVersion(version: string): string {
        switch (version) {
        case "latest": return "Latest"
        case "latest_snapshot": return "Latest Snapshot"
        default: return version
        }
    }
}
