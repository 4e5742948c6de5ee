/*
 * Shows a modal box, or appends the text and title to a shared list when interception is on or no
 * QApplication exists.
 */
#include "platform/MsgBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
bool g_intercept = false;
std::vector<MsgBox::Shown> g_recorded;
} // namespace

namespace MsgBox {

void Show(const QString& text, const QString& title) {
    if (g_intercept || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        g_recorded.push_back({text, title});
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, QString(), QMessageBox::Ok);
    // Set before the text, so a message that looks like markup is shown as typed.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.exec();
}

// Switching keeps the records; ClearRecorded empties them.
void Intercept(bool on) {
    g_intercept = on;
}
bool Intercepting() {
    return g_intercept;
}
const std::vector<Shown>& Recorded() {
    return g_recorded;
}
void ClearRecorded() {
    g_recorded.clear();
}

} // namespace MsgBox
