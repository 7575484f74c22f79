import QtQuick
import Zorv

TextField {
    iconName: "search"

    Accessible.name: placeholderText || "Search"
    Accessible.searchEdit: true
}
