#pragma once

#include "pkg/resolution_error.h"

#include <QVariantMap>

namespace zorv::gui {

/// For a `ResolutionErrorCard`: the `icon`, `title` and `titlePackage` of the outermost error, and the
/// innermost one as a sentence in three pieces, `before`, `subject` and `after`. The packages are request
/// texts, empty where there is none.
QVariantMap resolution_error_view(const pkg::ResolutionError& error);

} // namespace zorv::gui
