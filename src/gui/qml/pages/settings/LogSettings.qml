import QtQuick
import Zorv

Console {
    lines: model.lines
    logNames: model.names
    selectedLog: model.selected
    loading: model.loading
    onLogChosen: name => model.selected = name
    onLogsWanted: model.refreshNames()

    LauncherLogsModel { id: model }
}
