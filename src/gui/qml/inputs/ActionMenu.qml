import QtQuick
import Zorv

// A Select whose options are actions: it always shows `label` and `iconName`.
Select {
    property string label
    property string iconName: "ellipsis"

    face: ({ label: label, icon: iconName })
    hideArrow: true
    popupWidth: 180

    Accessible.role: Accessible.ButtonMenu
    Accessible.name: label || tip || "More"
}
