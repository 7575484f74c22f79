#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace zorv::gui {

class Backend;
class FrontState;
class Shell;

/// The base of whatever needs the back end or the front state. Both are within reach once the object has been
/// constructed: in property setters and in `start`, but not in the constructor.
class ViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS

public:
    Backend& backend() const;
    FrontState& front() const;

    /// Starts a view model that QML did not make, such as a member of another.
    void start_in(Shell& shell, const QVariantMap& properties = {});

protected:
    Shell& shell() const;

    /// Called once, when the properties have their first values.
    virtual void start() {}

private:
    void classBegin() final;
    void componentComplete() final { start(); }

    Shell* shell_ = nullptr;
};

} // namespace zorv::gui
