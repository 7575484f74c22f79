#pragma once

#include "common/window_text.h"

#include <QObject>
#include <QString>

#include <atomic>

namespace zorv::gui {

/// The language of the interface, one for the process: Persian, as at the start, or else English.
class UiLanguage : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool persian READ is_persian NOTIFY changed)

public:
    static UiLanguage& instance();

    /// May be asked from any thread.
    bool is_persian() const { return persian_; }
    void set_persian(bool persian);

Q_SIGNALS:
    void changed();

private:
    UiLanguage() = default;

    std::atomic<bool> persian_ = true;
};

/// The message in the given language. Texts that stay on screen belong in QML, where they follow a change.
template <PlaceholderName... Names, PlaceholderName... Given>
QString translated(const WindowMessage<Names...>& message, bool in_persian,
                   const PlaceholderValue<Given>&... values) {
    return QString::fromStdString(window_text(message, in_persian, values...));
}

/// The message in the present language.
template <PlaceholderName... Names, PlaceholderName... Given>
QString translated(const WindowMessage<Names...>& message, const PlaceholderValue<Given>&... values) {
    return translated(message, UiLanguage::instance().is_persian(), values...);
}

} // namespace zorv::gui
