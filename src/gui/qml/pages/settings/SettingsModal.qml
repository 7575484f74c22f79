import QtQuick
import Zorv

Modal {
    required property string initialTab // "general" or "accounts".
}
