pragma Singleton
import QtQuick
import Zorv.Preferences

// The window's messages in the present language: `Tr.text(Messages.Home)`. A binding that calls these follows a
// change of language.
QtObject {
    // The window registers its preferences as it starts, out of the lint's sight.
    // qmllint disable unqualified
    readonly property bool persian: UiLanguage.persian
    // qmllint enable unqualified

    function text(key: int, values: var): string {
        return Messages.text(key, persian, values ?? {})
    }

    function versionType(type: string): string {
        switch (type) {
        case "release": return text(Messages.VersionRelease)
        case "snapshot": return text(Messages.VersionSnapshot)
        case "old_alpha": return text(Messages.VersionOldAlpha)
        case "old_beta": return text(Messages.VersionOldBeta)
        default: return text(Messages.VersionOther)
        }
    }

    function minecraftVersion(version: string): string {
        switch (version) {
        case "latest": return text(Messages.LatestVersion)
        case "latest_snapshot": return text(Messages.LatestSnapshot)
        default: return version
        }
    }
}
