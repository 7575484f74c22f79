import QtQuick
import Zorv

// The version of a package that a configuration asks for, else the one installed. Either may be empty.
Tag {
    property string requested
    property string installed

    text: requested || installed || "None"
    iconName: requested ? "lock" : "tag"
    tip: !requested ? (installed ? `Installed version ${installed}` : "No version")
       : !installed ? `Requested version ${requested}`
       : installed === requested ? `Requested and installed version ${requested}`
       : `Requested version ${requested}, installed version ${installed}`
}
