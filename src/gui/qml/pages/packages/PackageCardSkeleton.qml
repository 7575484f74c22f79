import QtQuick
import QtQuick.Layouts
import Zorv

Surface {
    objectName: "packageSkeleton"
    radius: Theme.round2

    Skeleton { id: picture; width: parent.width; height: 110; radius: Theme.round2 }
    ColumnLayout {
        anchors { left: parent.left; right: parent.right; top: picture.bottom; bottom: parent.bottom; margins: Theme.gap2 }
        spacing: Theme.gap

        RowLayout {
            spacing: Theme.gap

            Skeleton { implicitWidth: 32; implicitHeight: 32 }
            Column {
                spacing: Theme.gap

                Skeleton { width: 120; height: 12 }
                Skeleton { width: 80; height: 10 }
            }
        }
        Skeleton { implicitHeight: 12; Layout.fillWidth: true }
        Skeleton { implicitWidth: 200; implicitHeight: 12 }
        Item { Layout.fillHeight: true }
        Skeleton { implicitWidth: 90; implicitHeight: 18 }
    }
}
