/*
 * Converts lists of loaders to lists of id strings and back, one entry for each, so order and
 * duplicates are kept.
 */
#pragma once

#include "common/loader.h"
#include "gui/qt_text.h"

#include <QStringList>

#include <span>
#include <vector>

namespace zorv::gui {

/// Loaders as the window passes them around: by id.
inline QStringList to_loader_ids(std::span<const Loader> loaders) {
    QStringList ids;
    for (const auto& loader : loaders)
        ids.append(to_qt(loader.id()));
    return ids;
}

// Parses each id with Loader::from_str; an empty list gives an empty vector.
inline std::vector<Loader> from_loader_ids(const QStringList& ids) {
    std::vector<Loader> loaders;
    loaders.reserve(static_cast<std::size_t>(ids.size()));
    for (const auto& id : ids)
        loaders.push_back(Loader::from_str(id.toStdString()));
    return loaders;
}

} // namespace zorv::gui
