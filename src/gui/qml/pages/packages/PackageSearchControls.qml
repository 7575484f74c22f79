import QtQuick
import QtQuick.Layouts
import Zorv

// Where and what to search. The repositories get a row of their own when the width is short.
GridLayout {
    id: root

    required property PackageBrowseModel search
    property bool filtersOpen

    readonly property real leastFieldsWidth: 480

    function tinted(option) {
        const tone = option.color ? Tone.of(option.textColor ?? Theme.fg, option.color, option.color) : undefined
        return Object.assign({ tone: tone }, option)
    }

    columns: width >= repositories.implicitWidth + leastFieldsWidth ? 2 : 1
    columnSpacing: Theme.gap3
    rowSpacing: Theme.gap

    OptionButtonGroup {
        id: repositories
        objectName: "repositories"
        compact: true
        options: Array.from(root.search.repositoryOptions, option => root.tinted(option))
        value: root.search.repository
        onChosen: id => root.search.repository = id

        Layout.row: 0
        Layout.column: root.columns - 1
    }

    RowLayout {
        spacing: Theme.gap

        Layout.row: root.columns === 1 ? 1 : 0
        Layout.column: 0

        IconButton {
            implicitWidth: Theme.inputHeight
            iconName: "text_align_center"
            tip: "Filters"
            tone: root.search.filtered ? Tone.primary : root.filtersOpen ? Tone.selected : Tone.panel
            onClicked: root.filtersOpen = !root.filtersOpen

            Accessible.checked: root.filtersOpen
        }
        Select {
            implicitWidth: 180
            framed: true
            options: root.search.typeOptions
            value: root.search.type
            onChosen: type => root.search.type = type

            Accessible.name: "Package type"
        }
        SearchBar { text: root.search.text; placeholderText: "Search"; onTextEdited: root.search.text = text }
    }
}
