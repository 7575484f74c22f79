# Updates Zorv Launcher by replacing its executable.
param([int]$ProcessId, [string]$Source, [string]$Target, [string]$Config, [string]$Version)

$Leftovers = @($PSCommandPath)

function Install-Update {
    $backup = "$Target.previous"
    [IO.File]::Delete($backup)
    if ([IO.File]::Exists($Target)) {
        [IO.File]::Move($Target, $backup)
    }
    try {
        [IO.File]::Move($Source, $Target)
    } catch {
        if ([IO.File]::Exists($backup)) {
            [IO.File]::Move($backup, $Target)
        }
        throw
    }
    [IO.File]::Delete($backup)
    Save-Version
    $null = Start-Program $Target
}
