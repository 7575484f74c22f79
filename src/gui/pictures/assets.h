#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zorv::gui {

/// Which picture, icon or colour stands for what. Loaders and package types are given by their ids; pictures
/// come as the `source` of a `Picture`.
class Assets : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    /// The picture that the icon setting of an instance, template or package means; the empty text is unset.
    Q_INVOKABLE static QString iconSource(const QString& icon);
    /// `address` if it is a web address, else one that fails to load: for outside text, which must not
    /// name files.
    Q_INVOKABLE static QString webSource(const QString& address);

    /// The head of the player with this id, or the default one for the empty text.
    Q_INVOKABLE static QString avatarSource(const QString& uuid);

    Q_INVOKABLE static QString loaderPicture(const QString& loader);
    Q_INVOKABLE static QString loaderName(const QString& loader);
    /// Empty for a loader without a colour of its own.
    Q_INVOKABLE static QString loaderColor(const QString& loader);

    Q_INVOKABLE static QString packageTypeIcon(const QString& type);
    Q_INVOKABLE static QString packageTypeName(const QString& type);

    /// Empty for the many plugins that have an icon instead.
    Q_INVOKABLE static QString pluginPicture(const QString& plugin);
    Q_INVOKABLE static QString pluginIcon(const QString& plugin);
};

} // namespace zorv::gui
