// The start-up benchmark's yardstick: a bare Qt Widgets window of a given size, nothing else.
//
//   bare_window WIDTH HEIGHT

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    if (argc >= 3)
        w.resize(QString::fromLocal8Bit(argv[1]).toInt(), QString::fromLocal8Bit(argv[2]).toInt());
    w.show();
    return app.exec();
}
