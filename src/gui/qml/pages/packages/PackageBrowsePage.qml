import QtQuick
import Zorv

Item {
    // The filters to start with; both are empty without a preset.
    required property var minecraftVersions
    required property string loader
}
