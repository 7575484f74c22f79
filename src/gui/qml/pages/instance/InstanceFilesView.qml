pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorv

// An instance's worlds and screenshots.
Item {
    id: root

    required property string instanceId

    InstanceFilesModel { id: files; instanceId: root.instanceId }

    ColumnLayout {
        anchors { fill: parent; margins: Theme.gap2 }
        spacing: Theme.gap2

        FilesPanel {
            title: "Worlds"
            iconName: "minecraft"
            count: files.worlds.count
            emptyText: "No worlds yet"
            loading: files.loading
            error: files.error

            ScrollList {
                id: worlds
                anchors.fill: parent
                spacing: Theme.gap
                model: files.worlds

                delegate: WorldRow {
                    required property var row

                    width: worlds.rowWidth
                    name: row.name
                    picture: row.picture
                    onPlayRequested: files.play(name)
                }
            }
        }
        FilesPanel {
            title: "Screenshots"
            iconName: "picture"
            count: gallery.images.length
            emptyText: "No screenshots yet"
            loading: files.loading
            error: files.error

            ImageGallery {
                id: gallery
                anchors { fill: parent; margins: -Theme.gap2 / 2; rightMargin: -Theme.gap2 }
                rightMargin: Theme.gap2 / 2
                images: files.screenshots
            }
        }
    }
}
