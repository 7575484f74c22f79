import QtQuick
import Zorv

Console {
    id: root

    required property string instanceId
    property string initialLog

    objectName: "instanceConsole"
    lines: output.lines
    logNames: output.logNames
    selectedLog: output.selectedLog
    loading: output.loading
    error: output.error
    acceptsInput: true
    onLogChosen: name => output.selectedLog = name
    onLogsWanted: output.refreshLogNames()
    onInputSubmitted: line => output.send(line)

    InstanceConsoleModel { id: output; instanceId: root.instanceId; wantedLog: root.initialLog }
}
