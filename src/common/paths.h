#pragma once

#include "base/safe_paths.h"

namespace zorv {

/// The two folders that every plugin hook is told about.
struct PluginPaths {
    fs::path data{};
    fs::path config{};
};

/// Every folder that the launcher keeps files in, the game's among them.
struct Paths {
    fs::path config;
    fs::path data;

    fs::path internal = data / "internal";
    fs::path logs = data / "logs";
    fs::path gui_logs = logs / "gui";
    fs::path plugins = data / "plugins";

    fs::path addons = internal / "addons";
    fs::path assets = internal / "assets";
    fs::path auth = internal / "auth";
    fs::path jars = internal / "jars";
    fs::path java = internal / "java";
    fs::path libraries = internal / "libraries";
    fs::path pkg = internal / "pkg";
    fs::path index = pkg / "index";
    fs::path stdio = internal / "stdio";

    /// The folders of this user, as the IO settings and the system place them, after `create_dirs`.
    static Paths discover();

    /// Creates the folders that are expected to be there. One that cannot be created is left to
    /// fail where it is used.
    void create_dirs() const;

    PluginPaths plugin_paths() const { return {data, config}; }
};

} // namespace zorv
