#include "claims/Score.h"

#include "link/MainForm.h"

#include "platform/ResImage.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>

namespace {
// Owned by the table window where it exists, so it may go with it.
QPointer<Score> g_score;
} // namespace

void SetLabelForeColor(QLabel* label, int32_t color) {
    if (!label) return;
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(color & 255, (color >> 8) & 255, (color >> 16) & 255));
    label->setPalette(p);
}

bool Score::exists() {
    return !g_score.isNull();
}

Score& Score::instance() {
    if (!g_score) g_score = new Score();
    return *g_score;
}
void Score::destroyInstance() {
    delete g_score;
    g_score = nullptr;
}

Score::Score() : QWidget(MainForm::exists() ? &MainForm::instance() : nullptr, Qt::Window) {
    setWindowFlag(Qt::FramelessWindowHint);
    resize(600, 400);
    for (auto& s : State)
        s = new QListWidget(this);
    for (auto& t : Tou)
        t = new ResImage(this);
    for (auto& i : ID)
        i = new QLabel(this);
    hide();
}
