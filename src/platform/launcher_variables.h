#pragma once

#include <array>
#include <string_view>

namespace zorv::platform {

/// The variables of the environment that change where the launcher keeps things or what it does, beside HOME,
/// the search path of programs (PATH) and, on Windows, APPDATA, which tests set or keep. Each place that
/// reads one names it from here, and tests, which keep the desktop's own out, keep out every one that
/// `launcher_variables` lists.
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
/// Read by the window's libraries; the launcher chooses it under Wine where it is not set.
inline constexpr std::string_view graphics_interface = "QSG_RHI_BACKEND";
/// The authorities that the launcher trusts instead of the system's, as OpenSSL's own programs read them.
/// Not kept out of tests: like the proxies, which curl reads, they are what leads the launcher to a stand-in
/// web, which sets them.
inline constexpr std::string_view authorities_file = "SSL_CERT_FILE";
inline constexpr std::string_view authorities_folder = "SSL_CERT_DIR";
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
    variable::graphics_interface,
});

} // namespace zorv::platform
