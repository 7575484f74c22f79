import QtQuick
import Zorv

// A TextField for a setting of the configuration editor, which is a { value }, an { inherited } or neither.
TextField {
    required property var setting

    text: setting.value ?? ""
    inherited: setting.inherited ?? ""
}
