#pragma once

namespace zorv::app {

/// Which parts of the launcher's state have changed, or a query depends on. Combined with `|`.
enum class InvalidateTarget : unsigned {
    None = 0,
    /// The list of instances and templates, and their configurations.
    Items = 1U << 0,
    RunningInstances = 1U << 1,
    Accounts = 1U << 2,
    /// What is installed in some instance.
    Instance = 1U << 3,
    Plugins = 1U << 4,
    Versions = 1U << 5,
    LauncherData = 1U << 6,
    Preferences = 1U << 7,
};

constexpr InvalidateTarget operator|(InvalidateTarget a, InvalidateTarget b) {
    return InvalidateTarget{static_cast<unsigned>(a) | static_cast<unsigned>(b)};
}

constexpr bool overlap(InvalidateTarget a, InvalidateTarget b) {
    return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0;
}

} // namespace zorv::app
