import QtQuick
import QtQuick.Layouts
import Zorv

// The modpack, packages and loose files of an instance or template.
Item {
    id: root

    required property ConfigEditor editor

    signal packageRemoved()

    ContentModel { id: content; editor: root.editor }

    ColumnLayout {
        anchors { fill: parent; margins: Theme.gap2 }
        spacing: Theme.gap2

        ContentToolbar { model: content; canUpdate: root.editor.isInstance; Layout.fillWidth: true }
        Loader {
            active: content.resolutionError !== undefined
            visible: active
            // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
            // qmllint disable unqualified
            sourceComponent: ResolutionErrorCard { error: content.resolutionError ?? ({}) }
            // qmllint enable unqualified
            Layout.fillWidth: true
        }
        ScrollList {
            id: list

            objectName: "contentList"
            model: content.rows
            spacing: Theme.gap
            displayMarginEnd: building.margin
            Layout.fillWidth: true
            Layout.fillHeight: true

            // qmllint disable unqualified
            delegate: ContentItemView {
                width: list.rowWidth
                canUpdate: root.editor.isInstance
                onExpandRequested: content.toggleExpanded(row.name)
                onUpdateRequested: content.updateModpack()
                onRemoveRequested: {
                    const tab = root // This row may be gone after the next line.
                    content.remove(row.request)
                    tab.packageRemoved()
                }
            }
            // qmllint enable unqualified

            Column {
                parent: list
                width: list.width
                spacing: Theme.gap

                Repeater {
                    model: content.loading && list.count === 0 || building.waiting ? 4 : 0

                    Skeleton { width: list.width; height: 64; radius: Theme.round2 } // qmllint disable unqualified
                }
            }
            GradualBuild {
                id: building
                view: list
                rowHeight: 64 + list.spacing
                first: 0 // Its rows may arrive in the frame that builds the tab.
                step: 3
                ready: list.count > 0
            }
            Loader {
                parent: list
                anchors.fill: parent
                active: !content.loading && list.count === 0
                sourceComponent: Placeholder {
                    iconName: "honeycomb"
                    text: "Nothing to see here. Try changing your filters or adding some packages."
                }
            }
        }
    }
}
