/*
 * Keeps the one interface language of the process and signals only when it really changes.
 */
#include "gui/theme/ui_language.h"

namespace zorv::gui {

UiLanguage& UiLanguage::instance() {
    static UiLanguage language;
    return language;
}

void UiLanguage::set_persian(bool persian) {
    if (persian_.exchange(persian) != persian)
        Q_EMIT changed();
}

} // namespace zorv::gui

#include "moc_ui_language.cpp"
