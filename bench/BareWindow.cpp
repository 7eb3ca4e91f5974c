// The yardstick of the window benchmarks: a bare Qt window with one label, started and shown
// the plainest way Qt allows. It runs until it is ended.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Varneth"));
    label.resize(320, 120);
    label.show();
    return application.exec();
}
