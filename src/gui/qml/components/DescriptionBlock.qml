import QtQuick
import QtQuick.Templates as T
import Zorv

// One paragraph, heading, code block, rule or run of pictures of a Description.
Item {
    id: root

    required property var block

    readonly property var headingSizes: [32, 28, 24, 20, 16, 14]
    readonly property real step: 20
    readonly property real indent: (block.listDepth + block.quoteDepth) * step

    implicitHeight: content.y + content.height

    Rectangle { visible: root.block.quoteDepth > 0; width: 3; height: parent.height; radius: 1; color: Theme.disabled }
    Rectangle {
        visible: root.block.marker === "•"
        x: root.indent - width - Theme.gap
        y: 5
        width: 8
        height: 8
        radius: 4
        color: Theme.fg
    }
    Label { visible: text !== "•"; x: root.indent - width - 4; text: root.block.marker; color: Theme.fg2 }

    Loader {
        id: content
        x: root.indent
        y: root.block.heading > 0 ? Theme.gap : 0
        width: root.width - x
        sourceComponent: ({ text: prose, code: code, rule: rule, pictures: pictures })[root.block.kind]
    }

    // Qt 6.4 lets no Loader make a bound component, so the components here read outside ids unbound: see module.cmake.
    // qmllint disable unqualified
    Component {
        id: prose

        // A control, for the reason that focus came with: Shift+Tab into a paragraph lands on its last link.
        T.Control {
            id: paragraph

            readonly property var links: root.block.links ?? []
            // The link that Enter opens; Tab and Shift+Tab step through the links before leaving.
            property int current: 0

            function step(by: int, event: var) {
                const next = current + by
                event.accepted = next >= 0 && next < links.length
                if (event.accepted)
                    current = next
            }

            implicitHeight: implicitContentHeight
            focusPolicy: links.length > 0 ? Qt.TabFocus : Qt.NoFocus
            onActiveFocusChanged: if (activeFocus) current = focusReason === Qt.BacktabFocusReason ? links.length - 1 : 0
            Keys.onTabPressed: event => step(1, event)
            Keys.onBacktabPressed: event => step(-1, event)
            Keys.onReturnPressed: Desktop.openLink(links[current])
            Keys.onEnterPressed: Desktop.openLink(links[current])
            Keys.onSpacePressed: Desktop.openLink(links[current])

            Accessible.role: Accessible.StaticText
            Accessible.name: root.block.plain
            Accessible.description: activeFocus ? links[current] : ""

            contentItem: Paragraph {
                // The markup is the description parser's own, with all outside text escaped.
                textFormat: Text.RichText
                text: `<style>a { color: ${Theme.primaryText}; text-decoration: none }`
                      + (paragraph.activeFocus ? `a.link${paragraph.current} { text-decoration: underline; background-color: ${Theme.itemHover} }` : "")
                      + `code { font-family: '${Theme.codeFamily}'; background-color: ${Theme.itemHover} }`
                      + `table { border-style: solid; border-color: ${Theme.itemBorder} } td, th { padding: 6px }`
                      + `</style>${root.block.text}`
                color: root.block.quoteDepth > 0 ? Theme.fg2 : Theme.fg
                font.pixelSize: root.headingSizes[root.block.heading - 1] ?? Theme.font
                font.bold: root.block.heading > 0
                horizontalAlignment: root.block.centered ? Text.AlignHCenter : undefined
                onLinkActivated: link => Desktop.openLink(link)

                Accessible.ignored: true

                Tip { text: parent.hoveredLink; cursorShape: text ? Qt.PointingHandCursor : Qt.ArrowCursor }
            }
        }
    }
    Component {
        id: code

        Surface {
            implicitHeight: listing.implicitHeight + 2 * Theme.gap2
            tone: Tone.item

            Paragraph {
                id: listing
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.gap2 }
                text: root.block.plain
                font.family: Theme.codeFamily
                font.pixelSize: 14
            }
        }
    }
    Component {
        id: rule

        Divider { color: Theme.itemBorder }
    }
    Component {
        id: pictures

        Flow {
            id: flow

            readonly property real naturalWidth: Array.from(children).reduce((sum, child) => sum + child.width, 0)
                                                 + spacing * (root.block.pictures.length - 1)

            spacing: Theme.gap
            leftPadding: root.block.centered ? Math.max(0, Math.floor((width - naturalWidth) / 2)) : 0

            Repeater {
                model: root.block.pictures

                Picture {
                    id: picture

                    required property var modelData
                    readonly property var shape: modelData.width && modelData.height ? modelData : naturalSize
                    readonly property real ratio: shape.width / shape.height || 1
                    readonly property real wantedWidth: modelData.width || modelData.height * ratio || naturalSize.width

                    width: Math.min(flow.width, wantedWidth || Theme.iconSize)
                    height: Math.round(width / ratio)
                    source: modelData.source

                    Loader {
                        anchors.fill: parent
                        active: picture.modelData.link !== ""
                        sourceComponent: Link { url: picture.modelData.link; text: ""; tip: url }
                    }
                }
            }
        }
    }
    // qmllint enable unqualified
}
