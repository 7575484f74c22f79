#pragma once

#include "gui/theme/palette.h"

#include <QObject>
#include <QVariantMap>

namespace zorv::gui {

/// The resolved palette by its keys, with colours as `QColor`: also what a theme's preview is drawn from.
QVariantMap theme_values(const ThemeDeser& palette);

/// The theme, fonts and zoom of a window; QML reads them through `Theme`. Changes show at once.
class Appearance : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap values READ values NOTIFY themeChanged)
    Q_PROPERTY(QString fontFamily READ font_family NOTIFY themeChanged)
    Q_PROPERTY(QString titleFamily READ title_family NOTIFY themeChanged)
    Q_PROPERTY(QString codeFamily READ code_family CONSTANT)
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)

public:
    static constexpr double least_zoom = 0.5;
    static constexpr double greatest_zoom = 1.75;

    Appearance();
    ~Appearance() override;

    /// `font` is the content of the palette's font file; without a usable one the built-in fonts serve.
    void set_theme(const ThemeDeser& palette, std::string_view font = {});
    /// Kept between 0.5 and 1.75.
    void set_zoom(double zoom);

    QVariantMap values() const { return values_; }
    QString font_family() const;
    QString title_family() const;
    QString code_family() const;
    double zoom() const { return zoom_; }

Q_SIGNALS:
    void themeChanged();
    void zoomChanged();

private:
    QVariantMap values_ = theme_values(dark_palette());
    int theme_font_ = -1;
    QString theme_family_;
    double zoom_ = 1;
};

} // namespace zorv::gui
