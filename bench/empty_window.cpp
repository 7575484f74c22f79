// An empty Qt Quick window of the launcher's size: what the window's benchmark measures the launcher against.

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char** argv) {
    const QGuiApplication application{argc, argv};
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 1400; height: 900; visible: true }");
    return QGuiApplication::exec();
}
