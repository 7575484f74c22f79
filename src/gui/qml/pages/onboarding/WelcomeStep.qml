import QtQuick
import QtQuick.Layouts
import Zorv

OnboardingStep {
    id: root

    /// The distributor's pages, each with a `name` and a `url`.
    required property var links

    picture: "splash"
    pictureAtLeft: true

    Picture {
        source: "asset:logo_large"
        Layout.preferredWidth: 285
        Layout.preferredHeight: 96
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: Theme.gap3
        Accessible.role: Accessible.Graphic
        Accessible.name: "Zorv Launcher"
    }
    Paragraph {
        text: "Let's get you set up. This will only take a few minutes."
        color: Theme.fg2
        horizontalAlignment: Text.AlignHCenter
    }
    PageTitle {
        text: "Keep in mind the launcher is still in beta. There's lots of features on the horizon!"
        borderColor: Theme.panelBorder
        Layout.fillWidth: true
    }
    RowLayout {
        visible: root.links.length > 0
        spacing: Theme.gap3
        Layout.alignment: Qt.AlignHCenter

        Repeater {
            model: root.links

            Link {
                required property var modelData
                url: modelData.url
                text: modelData.name
                tip: modelData.url
            }
        }
    }
    Paragraph {
        visible: root.links.length === 0
        text: "No official website or community pages come with this copy of the launcher."
        color: Theme.fg3
        font.pixelSize: Theme.font0
        horizontalAlignment: Text.AlignHCenter
    }
}
