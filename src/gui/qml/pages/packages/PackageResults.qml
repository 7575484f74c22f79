pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zorv

// One page of a search as cards, or their outlines while it runs.
Item {
    id: root

    required property PackageBrowseModel search
    readonly property var results: search.loading ? [] : search.results
    readonly property real cardSize: 260

    onResultsChanged: area.contentY = 0

    ScrollArea {
        id: area
        anchors.fill: parent

        // The results are those of the repositories that answered.
        Label {
            visible: !root.search.loading && root.results.length > 0 && text !== ""
            text: root.search.unanswered
            color: Theme.fg2
            wrapMode: Text.Wrap
            topPadding: Theme.gap2
            Layout.fillWidth: true
        }

        Grid {
            columns: Math.max(1, Math.floor((root.width - spacing) / (root.cardSize + spacing)))
            spacing: Theme.gap
            topPadding: Theme.gap2
            bottomPadding: Theme.gap2

            // Even with few cards, so that the first stays in its place while the player types.
            Layout.preferredWidth: columns * (root.cardSize + spacing) - spacing
            Layout.alignment: Qt.AlignHCenter

            Repeater {
                model: root.search.loading ? 16 : 0

                PackageCardSkeleton { width: root.cardSize; height: root.cardSize }
            }
            Repeater {
                model: root.results

                PackageCard {
                    required property foundPackage modelData

                    width: root.cardSize
                    height: root.cardSize
                    request: modelData.request
                    preview: modelData.preview
                }
            }
        }
    }

    Placeholder {
        anchors.fill: parent
        visible: !root.search.loading && root.results.length === 0
        failed: root.search.error !== "" || root.search.unanswered !== ""
        iconName: failed ? "error" : "search"
        text: "No results found"
        detail: root.search.error !== "" ? root.search.error : root.search.unanswered
        detailTip: root.search.error !== "" ? root.search.errorDetails : ""
    }
}
