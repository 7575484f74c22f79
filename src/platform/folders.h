#pragma once

#include "platform/utf8.h"

/// The user's folders. Each function looks anew, and throws when its variable is not set.
namespace zorv::platform {

/// `APPDATA/..`, left unreduced; `HOME`.
fs::path home_folder();

/// Roaming application data; `XDG_CONFIG_HOME` or `~/.config`.
fs::path config_home();

/// Roaming application data; `XDG_DATA_HOME` or `~/.local/share`.
fs::path data_home();

/// Where browsers save files, wherever the user has moved that.
fs::path downloads_folder();

/// `.minecraft` in `APPDATA`; in `HOME`.
fs::path standard_game_folder();

/// The system's own PowerShell; `/bin/sh`.
fs::path script_interpreter();

} // namespace zorv::platform
