import QtQuick
import Zorv

// An instance's packages, edited in place: every change is saved at once.
Item {
    required property string instanceId
}
