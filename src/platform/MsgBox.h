#pragma once
// Message boxes with an OK button. Tests intercept them: the text and title are recorded instead of
// showing a modal box.
#include <QString>
#include <vector>

namespace MsgBox {

struct Shown {
    QString text;
    QString title;
};

void Show(const QString& text, const QString& title);

void Intercept(bool on);
bool Intercepting();
const std::vector<Shown>& Recorded();
void ClearRecorded();

} // namespace MsgBox
