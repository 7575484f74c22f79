import QtQuick
import Zorv

Modal {
    required property bool exporting
    required property string instanceId // Empty for an import.
}
