pragma Singleton
import QtQuick

QtObject {
    // The title of the FormSection around `input`, which names an input that has no text of its own.
    function sectionTitle(input: Item): string {
        let ancestor = input.parent
        while (ancestor && ancestor.sectionTitle === undefined)
            ancestor = ancestor.parent
        return ancestor?.sectionTitle ?? ""
    }
}
