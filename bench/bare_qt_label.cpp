// The toolkit's own floor for a first window: a Qt Widgets program that
// shows one label and does nothing else. bench/idle_cost.py starts it beside
// the clock, so that every run shows what Qt itself costs on that desktop.

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("12:34:56"));
    label.setWindowTitle(QStringLiteral("bare Qt label"));
    label.show();
    return app.exec();
}
