// The baseline of the window's benchmark: an empty Qt Quick window of the launcher's size.

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char** argv) {
    const QGuiApplication application{argc, argv};
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 1400; height: 900; visible: true; color: \"#202020\" }");
    return engine.rootObjects().isEmpty() ? 1 : QGuiApplication::exec();
}
