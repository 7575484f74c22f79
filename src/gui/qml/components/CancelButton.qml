import QtQuick
import Zorv

ModalButton {
    text: "Cancel"
    iconName: "delete"
}
