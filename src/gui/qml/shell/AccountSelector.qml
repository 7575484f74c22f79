import QtQuick
import Zorv

Select {
    id: root

    objectName: "accountSelector"
    implicitWidth: implicitContentWidth + rightPadding
    popupWidth: 240
    alignRight: true
    value: selector.current
    options: [
        { value: "", label: "No Account", icon: "user" },
        ...selector.accounts.map(account => Object.assign({ leading: avatar, trailing: gear }, account))
    ]
    onChosen: id => {
        selector.choose(id)
        open = false
    }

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
