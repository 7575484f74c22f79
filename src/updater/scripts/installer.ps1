# Updates Zorv Launcher by running its setup program.
param([int]$ProcessId, [string]$Setup, [string]$Config, [string]$Version)

$Leftovers = @($Setup, $PSCommandPath)

function Install-Update {
    $run = Start-Program $Setup '/S'
    $run.WaitForExit()
    if ($run.ExitCode -ne 0) {
        throw "The setup program ended with exit code $($run.ExitCode)"
    }
    Save-Version
    try {
        $null = Start-Program (Join-Path $env:LOCALAPPDATA 'Programs\Zorv Launcher\ZorvLauncher.exe')
    } catch {
        # It is installed, wherever the setup program has put it.
    }
}
