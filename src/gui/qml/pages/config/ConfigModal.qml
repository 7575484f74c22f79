import QtQuick
import Zorv

Modal {
    required property var target // An app::ConfigTarget, to be handed to a C++ property of that type.
}
