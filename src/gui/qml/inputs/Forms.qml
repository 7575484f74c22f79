pragma Singleton
import QtQuick

QtObject {
    // The title of the FormSection around `input`, which names an input that has no text of its own.
    function sectionTitle(input: Item): string {
        let ancestor = input.parent
        while (ancestor && !("sectionTitle" in ancestor))
            ancestor = ancestor.parent
        return ancestor?.sectionTitle ?? ""
    }

    // Tab's reason when `reason` was the keyboard's, else another: whoever came by keyboard keeps the ring.
    function carriedReason(reason: int): int {
        const byKeyboard = reason === Qt.TabFocusReason || reason === Qt.BacktabFocusReason
            || reason === Qt.ShortcutFocusReason
        return byKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason
    }

    // The first shown and enabled control inside `item` that Tab would reach.
    function firstControl(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (!child.visible || !child.enabled)
                continue
            if (child.activeFocusOnTab)
                return child
            const inner = firstControl(child)
            if (inner)
                return inner
        }
        return null
    }
}
