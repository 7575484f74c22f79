#pragma once

#include <QVariantMap>

namespace zorv::gui {

/// What a `LazyView` is to show: a component of the module, made with these properties.
inline QVariantMap view(const QString& component, const QVariantMap& properties = {}) {
    return {{"component", component}, {"properties", properties}};
}

} // namespace zorv::gui
