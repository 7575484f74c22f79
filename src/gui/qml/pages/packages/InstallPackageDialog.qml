import QtQuick
import Zorv

Modal {
    required property string request // May be pinned to a version.
}
