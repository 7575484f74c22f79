#include "platform/folders.h"

#include "platform/environment.h"
#include "platform/windows/win32.h"

#include <shlobj.h>

#include <memory>

namespace zorv::platform {
namespace {

fs::path known_folder(const KNOWNFOLDERID& id) {
    wchar_t* text = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &text);
    const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owner{text, CoTaskMemFree};
    if (FAILED(result))
        throw_error(std::errc::no_such_file_or_directory, "Failed to find the user's folders");
    return text;
}

std::string application_data() {
    auto folder = environment_variable("APPDATA");
    if (!folder)
        throw_error(std::errc::no_such_file_or_directory, "APPDATA is not set");
    return std::move(*folder);
}

} // namespace

fs::path home_folder() {
    return to_path(application_data() + "/..");
}

fs::path config_home() {
    return known_folder(FOLDERID_RoamingAppData);
}

fs::path data_home() {
    return known_folder(FOLDERID_RoamingAppData);
}

fs::path downloads_folder() {
    return known_folder(FOLDERID_Downloads);
}

fs::path standard_game_folder() {
    return to_path(application_data()) / ".minecraft";
}

fs::path script_interpreter() {
    return system_folder() / "WindowsPowerShell" / "v1.0" / "powershell.exe";
}

} // namespace zorv::platform
