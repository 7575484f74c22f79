/*
 * Holds the look of a window: colours and sizes from the palette, an optional font of the theme,
 * and the zoom. Built-in fonts and their fallbacks are set up once for the whole application,
 * while a theme's font is swapped with each `set_theme`.
 */
#include "gui/theme/appearance.h"

#include "gui/qt_text.h"

#include <QColor>
#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>

#include <algorithm>
#include <cmath>

namespace zorv::gui {
namespace {

constexpr auto text_font = "Inter";
constexpr auto title_font = "Rubik";
constexpr auto code_font = "JetBrains Mono";
constexpr auto persian_font = "Vazirmatn NL";

// The Persian font leads, so its letters come from there before system fonts are tried.
void add_fallbacks(const QString& family) {
    QFont::insertSubstitutions(family,
                               {persian_font, text_font, "Segoe UI", "Segoe UI Emoji", "Noto Sans", "Arial"});
}

void install_fonts() {
    // The substitutions added below double as the mark that this has run, so a second `Appearance`
    // changes nothing.
    if (!QFont::substitutes(text_font).isEmpty())
        return;
    for (QDirIterator files{":/fonts"}; files.hasNext();)
        QFontDatabase::addApplicationFontFromData(QResource{files.next()}.uncompressedData());
    add_fallbacks(text_font);
    add_fallbacks(title_font);
    QFont::insertSubstitutions(code_font,
                               {"Cascadia Mono", "Consolas", "DejaVu Sans Mono", "monospace", persian_font});

    // Hinting fits glyphs to one size, which spaces them unevenly once the window is zoomed.
    QFont font{text_font};
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    QGuiApplication::setFont(font);
}

} // namespace

QVariantMap theme_values(const ThemeDeser& palette) {
    const auto theme = build_theme(palette);
    QVariantMap values;
    // `fromRgba` keeps the alpha, which constructing a `QColor` from the number would drop.
    for (const auto& [key, argb] : theme.colors)
        values[to_qt(key)] = QColor::fromRgba(argb);
    for (const auto& [key, size] : theme.sizes)
        values[to_qt(key)] = double{size};
    return values;
}

Appearance::Appearance() {
    install_fonts();
}

Appearance::~Appearance() {
    QFontDatabase::removeApplicationFont(theme_font_);
}

void Appearance::set_theme(const ThemeDeser& palette, std::string_view font) {
    QFontDatabase::removeApplicationFont(theme_font_);
    theme_font_ =
        font.empty() ? -1 : QFontDatabase::addApplicationFontFromData(QByteArrayView{font}.toByteArray());
    // A missing or unreadable font has the id -1, which has no families; the empty name makes the
    // getters fall back to the built-in fonts.
    theme_family_ = QFontDatabase::applicationFontFamilies(theme_font_).value(0);
    if (!theme_family_.isEmpty())
        add_fallbacks(theme_family_);
    values_ = theme_values(palette);
    Q_EMIT themeChanged();
}

void Appearance::set_zoom(double zoom) {
    // NaN would pass through `clamp` unchanged, so it becomes 1; a zoom of 3 becomes 1.75.
    zoom_ = std::isnan(zoom) ? 1 : std::clamp(zoom, least_zoom, greatest_zoom);
    Q_EMIT zoomChanged();
}

QString Appearance::font_family() const {
    return theme_family_.isEmpty() ? text_font : theme_family_;
}

QString Appearance::title_family() const {
    return theme_family_.isEmpty() ? title_font : theme_family_;
}

QString Appearance::code_family() const {
    return code_font;
}

} // namespace zorv::gui

#include "moc_appearance.cpp"
