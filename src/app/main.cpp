#include "link/MainForm.h"
#include "platform/CaretRest.h"
#include "platform/Clock.h"
#include "platform/X11Platform.h"

#include <QApplication>
#include <QStringList>

namespace {
// The client writes no log and no debug output, also none of the toolkit's own notices.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quiet);
    const bool x11 = X11Platform::Prefer();
    QApplication app(argc, argv);
    X11Platform::Forget(x11);
    CaretRest caretRest;
    // The hall hands over one "$"-separated line; arguments split by the shell are joined back.
    MainForm::CommandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    // A blocking pause shows the table as it stands first (a discard in the middle, a claim bubble).
    Clock::SetRepaintHook([] {
        if (MainForm::exists()) MainForm::instance().repaint();
    });
    MainForm::instance().Form_Load();
    return app.exec();
}
