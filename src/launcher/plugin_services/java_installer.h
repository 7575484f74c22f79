#pragma once

#include "game/java/java_installation.h"

namespace zorv::plugin {
class PluginManager;
}

namespace zorv::launcher {

/// Installs the kinds of Java that plugins define. The `plugins` must outlive it.
class PluginJavaInstaller final : public game::CustomJavaInstaller {
public:
    explicit PluginJavaInstaller(const plugin::PluginManager& plugins) : plugins_{plugins} {}

    std::optional<game::InstalledJava> install(std::string_view kind, std::uint16_t major_version,
                                               UpdateDepth depth, const std::stop_token& stop) const override;

private:
    const plugin::PluginManager& plugins_;
};

} // namespace zorv::launcher
