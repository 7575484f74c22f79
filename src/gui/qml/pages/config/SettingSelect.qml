import QtQuick
import QtQuick.Layouts
import Zorv

// A Select for a setting of the configuration editor, which is a { value }, an { inherited } or neither.
Select {
    id: root

    required property var setting

    framed: true
    value: setting.value
    inherited: setting.inherited
    unlisted: ({ label: setting.value ?? setting.inherited, icon: "tag" })

    Layout.fillWidth: true
    Accessible.name: Forms.sectionTitle(root)
    Accessible.description: text
}
