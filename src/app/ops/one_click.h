/*
 * Declares two operations that report as tasks: the install, named by its version, also marks the
 * versions as changed, while the Java one, named by its major number, reports no change.
 */
#pragma once

#include "app/operation.h"

#include <cstdint>

namespace zorv::app {

/// Installs all that a version needs to run.
struct OneClickInstallVersion {
    std::string version;

    void run(Context& context) const;
    Reporting reporting() const {
        return {.task = TaskKind{TaskKind::OneClickInstall, version}, .changes = InvalidateTarget::Versions};
    }
};

struct EnsureJava {
    std::uint16_t major_version = 0;

    void run(Context& context) const;
    Reporting reporting() const {
        return {.task = TaskKind{TaskKind::EnsureJava, std::to_string(major_version)}};
    }
};

} // namespace zorv::app
