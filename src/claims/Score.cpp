#include "claims/Score.h"

#include <QLabel>

namespace {
Score* g_score = nullptr;
}

void SetLabelForeColor(QLabel* label, int32_t color) {
    if (!label) return;
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(color & 255, (color >> 8) & 255, (color >> 16) & 255));
    label->setPalette(p);
}

Score& Score::instance() {
    if (!g_score) g_score = new Score();
    return *g_score;
}
bool Score::exists() {
    return g_score != nullptr;
}
void Score::destroyInstance() {
    delete g_score;
    g_score = nullptr;
}

Score::Score() {
    for (int i = 0; i < 4; ++i) {
        ID[i] = new QLabel(QStringLiteral("玩家%1").arg(i), this);
        SetLabelForeColor(ID[i], 0x0000FF);
    }
}
