import QtQuick
import Zorv

// A player's head; the default one without a `uuid`. Give it a size.
Picture {
    property string uuid

    radius: 3
    source: Assets.avatarSource(uuid)
    fallback: Assets.avatarSource("")
}
