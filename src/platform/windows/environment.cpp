#include "platform/environment.h"

#include "platform/command_limits.h"
#include "platform/windows/win32.h"

#include <cstdlib>
#include <memory>

namespace zorv::platform {

std::optional<std::string> environment_variable(std::string_view name) {
    const auto key = widen(name);
    // Even an empty value needs room for its terminator, so 0 means that there is none.
    if (GetEnvironmentVariableW(key.c_str(), nullptr, 0) == 0)
        return std::nullopt;
    const auto value = fetch_text([&](wchar_t* buffer, DWORD capacity) {
        return GetEnvironmentVariableW(key.c_str(), buffer, capacity);
    });
    const auto text = narrow(value);
    return widen(text) == value ? std::optional{text} : std::nullopt;
}

std::vector<std::pair<std::string, std::string>> environment_variables() {
    const std::unique_ptr<wchar_t, decltype(&FreeEnvironmentStringsW)> block{GetEnvironmentStringsW(),
                                                                             FreeEnvironmentStringsW};
    std::vector<std::pair<std::string, std::string>> variables;
    for (std::wstring_view entry = block.get(); !entry.empty(); entry = entry.data() + entry.size() + 1) {
        const auto text = narrow(entry);
        // The names that hold each drive's working folder begin with "=".
        if (const auto end = text.find('=', 1); end != std::string::npos && widen(text) == entry)
            variables.emplace_back(text.substr(0, end), text.substr(end + 1));
    }
    return variables;
}

void set_environment_variable(std::string_view name, std::optional<std::string_view> value) {
    const auto key = widen(name);
    const auto text = widen(value.value_or(""));
    // The C runtime's copy first, which libraries read, but which cannot hold an empty value.
    _wputenv_s(key.c_str(), text.c_str());
    if (!SetEnvironmentVariableW(key.c_str(), value ? text.c_str() : nullptr) && value)
        throw_last_error(name);
}

std::vector<std::string> program_arguments(int, const char* const*) {
    // Read as the C runtime reads it, not as CommandLineToArgvW does, so that what a batch file passes on
    // with "%*" arrives.
    return windows_arguments(narrow(GetCommandLineW()));
}

fs::path executable_path() {
    const auto path = fetch_text(
        [](wchar_t* buffer, DWORD capacity) { return GetModuleFileNameW(nullptr, buffer, capacity); });
    if (path.empty())
        throw_last_error("Failed to find the running program");
    // Started by its short names, as the launch script may do, it is still the program of its long ones.
    auto long_names = fetch_text(
        [&](wchar_t* buffer, DWORD capacity) { return GetLongPathNameW(path.c_str(), buffer, capacity); });
    return long_names.empty() ? path : long_names;
}

} // namespace zorv::platform
