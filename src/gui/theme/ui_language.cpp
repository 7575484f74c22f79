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

QString translated(const QString& english, const QString& persian) {
    return translated(english, persian, UiLanguage::instance().is_persian());
}

QString translated(const QString& english, const QString& persian, bool in_persian) {
    return in_persian ? persian : english;
}

} // namespace zorv::gui

#include "moc_ui_language.cpp"
