#include "common/paths.h"

#include "base/error.h"
#include "common/io_settings.h"
#include "platform/folders.h"

namespace zorv {
namespace {

fs::path root_folder(const IoSetting& setting, fs::path (*user_folder)(), std::string_view name) {
    if (const auto text = get_io_setting(setting)) {
        // The game and plugins run in other working folders, where a relative path would lead astray.
        const auto chosen = to_path(*text);
        return chosen.is_absolute() ? chosen : fs::current_path() / chosen;
    }
    return with_context("Failed to create project directories", user_folder) / "zorv" / "zorv" /
           to_path(name);
}

} // namespace

Paths Paths::discover() {
    return with_context("Failed to create core paths", [] {
        // Found before the aggregate is built: GCC 12 destroys members it never built when an
        // initialiser throws.
        auto config = root_folder(io_setting::config_path, platform::config_home, "config");
        auto data = root_folder(io_setting::data_path, platform::data_home, "data");
        Paths paths{.config = std::move(config), .data = std::move(data)};
        paths.create_dirs();
        return paths;
    });
}

void Paths::create_dirs() const {
    std::error_code ignored;
    for (const auto* folder : {&config,
                               &data,
                               &internal,
                               &addons,
                               &pkg,
                               &index,
                               &logs,
                               &plugins,
                               &assets,
                               &java,
                               &jars,
                               &auth,
                               &stdio})
        fs::create_directories(*folder, ignored);
}

} // namespace zorv
