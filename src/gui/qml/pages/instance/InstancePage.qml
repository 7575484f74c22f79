import QtQuick
import Zorv

Item {
    required property string instanceId
}
