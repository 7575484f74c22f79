/*
 * Shows a package's name and icon from its fetched details, falling back to the request text for
 * the name and to empty text for the icon.
 */
#include "gui/packages/package_label_model.h"

#include "gui/qt_text.h"

namespace zorv::gui {

void PackageLabelModel::set_request(const QString& request) {
    // Stored before asking, because name() reads it whenever the details are absent or nameless.
    request_ = request;
    if (request.isEmpty())
        details_.withdraw();
    else
        details_.ask({PkgRequest::parse(request.toStdString())});
}

QString PackageLabelModel::name() const {
    if (const auto details = details_.value(); details && details->meta->name)
        return to_qt(*details->meta->name);
    return to_qt(PkgRequest::parse(request_.toStdString()).full_text());
}

QString PackageLabelModel::icon_address() const {
    const auto details = details_.value();
    return details ? to_qt(details->meta->icon.value_or("")) : QString{};
}

} // namespace zorv::gui

#include "moc_package_label_model.cpp"
