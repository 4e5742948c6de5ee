// An empty Qt window of the table window's size, linked with Qt Widgets alone: the start time and memory
// the client is measured against. Prints "shown" once the window is shown, as the client's window link
// comes up once its window is.
#include "platform/X11Platform.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    const bool x11 = X11Platform::Prefer();
    QApplication app(argc, argv);
    X11Platform::Forget(x11);
    QWidget w;
    w.resize(1040, 796);
    w.show();
    std::printf("shown\n");
    std::fflush(stdout);
    return app.exec();
}
