import QtQuick

Rectangle {
    implicitWidth: 12
    implicitHeight: 12
    radius: 6
}
