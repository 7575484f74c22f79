#pragma once

#include <QObject>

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

/// The text in the present language. Texts that stay on screen belong in QML, where they follow a change.
QString translated(const QString& english, const QString& persian);
QString translated(const QString& english, const QString& persian, bool in_persian);

} // namespace zorv::gui
