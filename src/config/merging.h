#pragma once

#include "base/lists.h"

#include <optional>

// An inheriting child's setting either overrides its parent's or, if it is a list, is appended to it.

namespace zorv::config {

template <class T>
void override_if_set(std::optional<T>& parent, const std::optional<T>& child) {
    if (child)
        parent = child;
}

} // namespace zorv::config
