#include "link/MainForm.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The hall hands over one "$"-separated line; arguments split by the shell are joined back.
    MainForm::CommandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    MainForm::instance().Form_Load();
    return app.exec();
}
