import QtQuick

// A focus scope that Tab cannot leave.
FocusScope {
    id: root

    default property alias content: inner.data

    // `from` stays untyped: typed, it crashes the linter of Qt 6.4.
    function wrap(from, forward: bool) {
        const next = from.nextItemInFocusChain(forward)
        const target = next === first || next === last ? inner : next
        target.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    Item { id: first; activeFocusOnTab: true; onActiveFocusChanged: if (activeFocus) root.wrap(last, false) }
    FocusScope {
        id: inner
        anchors.fill: parent
        focus: true
        Keys.onTabPressed: root.wrap(first, true)
        Keys.onBacktabPressed: root.wrap(last, false)
    }
    Item { id: last; activeFocusOnTab: true; onActiveFocusChanged: if (activeFocus) root.wrap(first, true) }
}
