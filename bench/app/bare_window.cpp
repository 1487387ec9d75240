// The peer of the Areolux start-up benchmark: the least a Qt Widgets program can show. With
// --gl its window holds a QOpenGLWidget and it reports the first frame drawn; without, a plain
// main window reports when it is exposed. It prints "shown" and quits.

#include <QApplication>
#include <QMainWindow>
#include <QOpenGLWidget>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>

namespace {

class FirstFrame : public QOpenGLWidget {
protected:
    void paintGL() override
    {
        if (reported_) return;
        reported_ = true;
        QTimer::singleShot(0, [] {
            std::puts("shown");
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }

private:
    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    const bool gl = argc > 1 && std::strcmp(argv[1], "--gl") == 0;
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(1180, 760);
    if (gl) {
        window.setCentralWidget(new FirstFrame);
    }
    window.show();
    if (!gl) {
        QTimer* poll = new QTimer(&application);
        QObject::connect(poll, &QTimer::timeout, [&] {
            if (!window.windowHandle() || !window.windowHandle()->isExposed()) return;
            poll->stop();
            std::puts("shown");
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        poll->start(1);
    }
    return application.exec();
}
