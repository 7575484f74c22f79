#pragma once

#include "app/operation.h"
#include "app/ops/items.h"
#include "common/pkg_request.h"

namespace zorv::app {

/// Enters a package into a configuration. The instance's next update downloads it.
struct InstallPackage {
    PkgRequest package;
    ConfigKind kind = ConfigKind::Instance;
    /// Unless it is the base template.
    std::string id{};
    /// As the configuration's modpack, not as one of its packages.
    bool as_modpack = false;

    void run(Context& context) const;
    Reporting reporting() const {
        return {.task = TaskKind{TaskKind::InstallPackage, subject()}, .changes = InvalidateTarget::Items};
    }
    /// Where it goes, as its texts name it.
    std::string subject() const;
};

/// Downloads a modpack and imports it as a new instance.
struct InstallModpackAsInstance {
    PkgRequest package;
    std::string id;

    void run(Context& context) const;
    Reporting reporting() const { return InstallPackage{.id = id}.reporting(); }
};

} // namespace zorv::app
