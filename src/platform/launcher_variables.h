#pragma once

#include <array>
#include <string_view>

namespace zorv::platform {

/// The variables of the environment that change where the launcher keeps things or what it does, beside HOME
/// and, on Windows, APPDATA. Each place that reads one names it from here, so that tests, which keep the
/// desktop's own out, keep out every one.
namespace variable {
inline constexpr std::string_view message_bus = "DBUS_SESSION_BUS_ADDRESS";
inline constexpr std::string_view java_home = "JAVA_HOME";
/// Read by the window's libraries.
inline constexpr std::string_view cache_home = "XDG_CACHE_HOME";
inline constexpr std::string_view config_home = "XDG_CONFIG_HOME";
inline constexpr std::string_view data_home = "XDG_DATA_HOME";
/// Read by the window's libraries.
inline constexpr std::string_view state_home = "XDG_STATE_HOME";
/// The IO settings are read as ZORV_ and the setting's name.
inline constexpr std::string_view config_path = "ZORV_CONFIG_PATH";
inline constexpr std::string_view data_path = "ZORV_DATA_PATH";
inline constexpr std::string_view link_method = "ZORV_LINK_METHOD";
inline constexpr std::string_view transfer_limit = "ZORV_TRANSFER_LIMIT";
inline constexpr std::string_view java_scan_debug = "ZORV_JAVA_SCAN_DEBUG";
inline constexpr std::string_view minecraft_dir = "ZORV_MINECRAFT_DIR";
inline constexpr std::string_view plugin_debug = "ZORV_PLUGIN_DEBUG";
inline constexpr std::string_view plugin_profile = "ZORV_PLUGIN_PROFILE";
} // namespace variable

inline constexpr auto launcher_variables = std::to_array<std::string_view>({
    variable::message_bus,
    variable::java_home,
    variable::cache_home,
    variable::config_home,
    variable::data_home,
    variable::state_home,
    variable::config_path,
    variable::data_path,
    variable::link_method,
    variable::transfer_limit,
    variable::java_scan_debug,
    variable::minecraft_dir,
    variable::plugin_debug,
    variable::plugin_profile,
});

} // namespace zorv::platform
