/*
 * Works out the user's folders from environment variables and the desktop's `user-dirs.dirs`,
 * falling back to fixed places below the home folder. `home_folder` throws without HOME, and so
 * does whatever needs that fallback.
 */
#include "platform/folders.h"

#include "platform/failure.h"
#include "platform/launcher_variables.h"

#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace zorv::platform {
namespace {

fs::path base_folder(std::string_view variable, const char* below_home) {
    // The XDG rules call a relative value invalid.
    const char* value = std::getenv(std::string{variable}.c_str());
    // An empty value fails the `/` test too.
    return value && *value == '/' ? value : home_folder() / below_home;
}

} // namespace

fs::path home_folder() {
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        throw_error(std::errc::no_such_file_or_directory, "HOME is not set");
    return home;
}

fs::path config_home() {
    return base_folder(variable::config_home, ".config");
}

fs::path data_home() {
    return base_folder(variable::data_home, ".local/share");
}

fs::path downloads_folder() {
    constexpr std::string_view key = "XDG_DOWNLOAD_DIR=";
    constexpr std::string_view home = "$HOME/";
    std::ifstream file{config_home() / "user-dirs.dirs"};
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(key))
            continue;
        std::string folder;
        // `std::quoted` strips the quotes and escapes: `"$HOME/Files"` becomes `$HOME/Files`,
        // which the next test turns into `Files` below the home folder.
        std::istringstream{line.substr(key.size())} >> std::quoted(folder);
        if (folder.starts_with(home))
            return home_folder() / folder.substr(home.size());
        if (folder.starts_with('/'))
            return folder;
    }
    // Reached when the file is missing or no line gives a folder in either form.
    return home_folder() / "Downloads";
}

fs::path standard_game_folder() {
    return home_folder() / ".minecraft";
}

fs::path script_interpreter() {
    return "/bin/sh";
}

} // namespace zorv::platform
