# Follows installer.ps1 or replace.ps1, and runs it. Files and programs are handled through .NET, because the
# cmdlets read brackets in a path as wildcards.
$ErrorActionPreference = 'Stop'

function Start-Program([string]$Path, [string]$Arguments = '') {
    [Diagnostics.Process]::Start($Path, $Arguments)
}

# Sets launcher.version in the runtime configuration. Any failure leaves the file as it was.
function Save-Version {
    $draft = "$Config.updating"
    try {
        $text = [IO.File]::ReadAllText($Config)
        if (-not $text.TrimStart().StartsWith('{')) {
            return
        }
        $document = ConvertFrom-Json -InputObject $text
        if ($document.launcher -isnot [Management.Automation.PSCustomObject]) {
            Add-Member -InputObject $document -Force -NotePropertyName launcher `
                -NotePropertyValue ([pscustomobject]@{})
        }
        Add-Member -InputObject $document.launcher -Force -NotePropertyName version -NotePropertyValue $Version

        $withoutByteOrderMark = New-Object Text.UTF8Encoding $false
        [IO.File]::WriteAllText($draft, (ConvertTo-Json -InputObject $document -Depth 20), $withoutByteOrderMark)
        [IO.File]::Replace($draft, $Config, [NullString]::Value)
    } catch {
        Remove-Item -LiteralPath $draft -Force -ErrorAction SilentlyContinue
    }
}

try {
    while (Get-Process -Id $ProcessId -ErrorAction SilentlyContinue) {
        Start-Sleep -Milliseconds 400
    }
    Install-Update
} catch {
    $text = 'Zorv Launcher update failed: ' + $_.Exception.GetBaseException().Message
    Add-Type -AssemblyName System.Windows.Forms
    $null = [Windows.Forms.MessageBox]::Show($text, 'Zorv Launcher')
} finally {
    Remove-Item -LiteralPath $Leftovers -Force -ErrorAction SilentlyContinue
}
