import QtQuick
import Zorv

Select {
    objectName: "accountSelector"
    implicitWidth: 200
    hideArrow: true
    value: selector.current
    options: [
        { value: "", label: "No Account", icon: "user" },
        ...Array.from(selector.accounts, account => Object.assign({ leading: avatar, trailing: gear }, account))
    ]
    onChosen: id => selector.choose(id)

    AccountSelectorModel { id: selector }

    Component {
        id: avatar
        AccountAvatar { width: Theme.iconSize; height: Theme.iconSize; uuid: parent?.option.uuid ?? "" }
    }
    Component {
        id: gear
        IconButton { iconName: "gear"; onClicked: Front.openSettings("accounts"); Accessible.name: "Account settings" }
    }
}
