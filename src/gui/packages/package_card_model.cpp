/*
 * Turns fetched details into the card, using the request they were asked with; without details the
 * previous card stays.
 */
#include "gui/packages/package_card_model.h"

#include "gui/packages/package_presentation.h"

namespace zorv::gui {

void PackageCardModel::take_details() {
    if (const auto details = details_.value()) {
        card_ = package_card(details_.input()->request, *details);
        Q_EMIT changed();
    }
}

} // namespace zorv::gui

#include "moc_package_card_model.cpp"
