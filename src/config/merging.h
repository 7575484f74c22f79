#pragma once

#include <optional>
#include <vector>

// The two ways in which an inheriting child's setting meets its parent's.

namespace zorv::config {

template <class T>
void override_if_set(std::optional<T>& parent, const std::optional<T>& child) {
    if (child)
        parent = child;
}

template <class T>
void append(std::vector<T>& parent, const std::vector<T>& child) {
    parent.insert(parent.end(), child.begin(), child.end());
}

} // namespace zorv::config
