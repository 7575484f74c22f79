#pragma once

#include "pkg/repo/index.h"

#include <QVariantList>

#include <algorithm>

namespace zorv::gui {

// Options for a select. A repository that declares no types, or no categories, has them all.

QVariantList package_type_options(const pkg::RepoMetadata& repository);
QVariantList category_options(const pkg::RepoMetadata& repository);

/// "All repositories", whose value is the empty text, and then each of them.
QVariantList repository_options(const std::map<std::string, pkg::RepoMetadata>& repositories);

/// Whether a repository that declares this list has `item`.
template <class T>
bool offers(const std::vector<T>& declared, T item) {
    return declared.empty() || std::ranges::find(declared, item) != declared.end();
}

} // namespace zorv::gui
