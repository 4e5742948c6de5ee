#include "claims/Score.h"

#include "claims/HandRecord.h"
#include "link/MainForm.h"
#include "platform/ResImage.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>

namespace {
// Owned by the table window: they go with it.
QPointer<Score> g_score;
QPointer<Hero> g_hero;

QColor fromRgb(int32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QListWidget* makeList(QWidget* parent, const QRect& r) {
    auto* l = new QListWidget(parent);
    l->setGeometry(r);
    QFont f(QStringLiteral("SimSun"), 9);
    f.setBold(true);
    f.setStyleHint(QFont::TypeWriter);
    l->setFont(f);
    l->setFocusPolicy(Qt::NoFocus);
    QPalette p = l->palette();
    p.setColor(QPalette::Base, QColor(0xFF, 0xE8, 0xC8));
    l->setPalette(p);
    SetListForeColor(l, 0x0000FF);
    return l;
}

// Pop-ups are owned by the table window, borderless and translucent.
void makePopup(QWidget* w) {
    w->setParent(&MainForm::instance(), Qt::Tool | Qt::FramelessWindowHint);
    w->setWindowOpacity(200.0 / 255.0);
}
} // namespace

int32_t ListForeColor(QListWidget* list) {
    if (!list) return 0;
    return list->property("ForeColor").toInt();
}

void SetListForeColor(QListWidget* list, int32_t color) {
    if (!list) return;
    list->setProperty("ForeColor", color);
    QPalette p = list->palette();
    p.setColor(QPalette::Text, fromRgb(color));
    list->setPalette(p);
}

void SetLabelForeColor(QLabel* label, int32_t color) {
    if (!label) return;
    label->setProperty("ForeColor", color);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, fromRgb(color));
    label->setPalette(p);
}

// ---- Score --------------------------------------------------------------------------------------------

Score& Score::instance() {
    if (!g_score) g_score = new Score();
    return *g_score;
}
bool Score::exists() {
    return !g_score.isNull();
}
void Score::destroyInstance() {
    delete g_score.data();
}

Score::Score() : QWidget(nullptr) {
    setWindowTitle(QStringLiteral("战绩板"));
    resize(640, 560);
    for (int i = 0; i < 4; ++i) {
        Tou[i] = new ResImage(this);
        Tou[i]->setGeometry(20 + 152 * i, 10, 40, 40);
        ID[i] = new QLabel(QStringLiteral("玩家%1").arg(i), this);
        ID[i]->setGeometry(64 + 152 * i, 20, 104, 20);
        SetLabelForeColor(ID[i], 0x0000FF);
        State[i] = makeList(this, QRect(10 + 152 * i, 56, 148, 420));
        State[i + 4] = makeList(this, QRect(10 + 152 * i, 480, 148, 40));
    }
    Image1 = new QLabel(this);
    Image1->setGeometry(600, 524, 30, 30);
    Image1->installEventFilter(this);
    Form_Load();
}

void Score::Form_Load() {
    makePopup(this);
    CentreScoreOverTable();
}

bool Score::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Score::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) dragFrom_ = e->globalPosition().toPoint() - pos();
}
void Score::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton) move(e->globalPosition().toPoint() - dragFrom_);
}

void CentreScoreOverTable() {
    if (!g_score) return;
    MainForm& mf = MainForm::instance();
    const QWidget* pic = mf.Pic1;
    const QPoint origin = mf.pos() + (pic ? pic->pos() : QPoint());
    const QSize area = pic ? pic->size() : mf.size();
    g_score->move(origin.x() + (area.width() - g_score->width()) / 2,
                  origin.y() + (area.height() - g_score->height()) / 2);
}

// ---- Hero ---------------------------------------------------------------------------------------------

Hero& Hero::instance() {
    if (!g_hero) g_hero = new Hero();
    return *g_hero;
}
bool Hero::exists() {
    return !g_hero.isNull();
}
void Hero::destroyInstance() {
    delete g_hero.data();
}

Hero::Hero() : QWidget(nullptr) {
    setWindowTitle(QStringLiteral("英雄榜"));
    resize(560, 400);
    makePopup(this);
    auto* hint = new QLabel(QStringLiteral("点击查看明细"), this);
    hint->setGeometry(10, 10, 120, 20);
    Num = new QListWidget(this);
    Num->setGeometry(10, 60, 80, 280);
    for (int i = 0; i < 4; ++i) {
        Tou[i] = new ResImage(this);
        Tou[i]->setGeometry(100 + 112 * i, 10, 24, 24);
        ID[i] = new QLabel(this);
        ID[i]->setGeometry(128 + 112 * i, 10, 80, 20);
        Grade[i] = new QListWidget(this);
        Grade[i]->setGeometry(100 + 112 * i, 60, 108, 280);
        sumScore[i] = new QLabel(this);
        sumScore[i]->setGeometry(100 + 112 * i, 350, 108, 20);
        SetLabelForeColor(sumScore[i], 0x0000FF);
    }
    auto* total = new QLabel(QStringLiteral("输赢总分："), this);
    total->setGeometry(10, 350, 80, 20);

    QListWidget* lists[5] = {Num, Grade[0], Grade[1], Grade[2], Grade[3]};
    for (QListWidget* l : lists) {
        QObject::connect(l, &QListWidget::itemDoubleClicked, this,
                         [this, l](QListWidgetItem* it) { RowDoubleClicked(l->row(it)); });
        QObject::connect(l, &QListWidget::currentRowChanged, this, [this](int row) { selectRow(row); });
    }
}

void Hero::selectRow(int row) {
    QListWidget* lists[5] = {Num, Grade[0], Grade[1], Grade[2], Grade[3]};
    for (QListWidget* l : lists) {
        if (row < l->count() && l->currentRow() != row) {
            const QSignalBlocker block(l);
            l->setCurrentRow(row);
        }
    }
}

void Hero::RowDoubleClicked(int row) {
    if (row < 0) return;
    LoadScoreRecord(static_cast<int16_t>(row + 1));
    Score& s = Score::instance();
    CentreScoreOverTable();
    s.show();
}

void Hero::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) dragFrom_ = e->globalPosition().toPoint() - pos();
}
void Hero::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton) move(e->globalPosition().toPoint() - dragFrom_);
}
