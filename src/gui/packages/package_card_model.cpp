#include "gui/packages/package_card_model.h"

#include "gui/packages/package_presentation.h"

namespace zorv::gui {

QVariant PackageCardModel::card() const {
    const auto details = details_.value();
    return details ? package_card(details_.input()->request, *details) : QVariant{};
}

} // namespace zorv::gui

#include "moc_package_card_model.cpp"
