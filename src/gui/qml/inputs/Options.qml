pragma Singleton
import QtQuick

// Selects, button groups and tabs all take a list of options:
//   { value, label, icon, picture, tip, tone, leading, trailing }
// Only `value` is needed. `tone` replaces the selected look in a button group; `leading` and
// `trailing` are Components, whose root may read `parent.option`.
QtObject {
    readonly property var none: ({ value: null, label: "None" })
    readonly property var inherit: ({ value: null, label: "Inherit", icon: "diagram" })

    // An empty QVariant arrives as undefined and means the same as null.
    function same(left, right): bool {
        return (left ?? null) === (right ?? null)
    }

    function find(options, value) {
        return Array.from(options).find(option => same(option.value, value))
    }

    function contains(values, value): bool {
        return Array.from(values).some(other => same(other, value))
    }

    function toggled(values, value) {
        const list = Array.from(values)
        return contains(list, value) ? list.filter(other => !same(other, value)) : [...list, value]
    }

    function hasSymbol(option): bool {
        return Boolean(option?.icon || option?.picture || option?.leading)
    }

    function fromTexts(texts, icon) {
        return Array.from(texts, text => ({ value: text, label: text, icon: icon }))
    }
}
