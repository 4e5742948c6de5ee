#include "claims/Score.h"

#include "chat/Popup.h"
#include "claims/OperateSettle.h"
#include "link/MainForm.h"
#include "platform/PlainText.h"
#include "platform/ResImage.h"
#include "table/Image_Resource.h"
#include "table/TableLayers.h"

#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace {
// Owned by the table window: they go with it.
QPointer<Score> g_score;
QPointer<Hero> g_hero;

QColor fromRgb(int32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Design rectangles are in twips, 15 to a pixel; the two windows are never scaled.
QRect twips(int l, int t, int w, int h) {
    return QRect(l / 15, t / 15, w / 15, h / 15);
}

// "宋体" bold; where it is missing, a CJK face of the same proportions.
QFont songti(double points) {
    QFont f;
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

// The sheet's lists: the design's bold 9-point "宋体" is a 12-pixel face in rows of 12 pixels. The CJK
// face every Linux machine here has, WenQuanYi Micro Hei, inks as high at 11 pixels, so it keeps the
// design's rows (its own line height would be 13 or 14).
constexpr int kSheetRow = 12;
constexpr int kSheetRowMin = 10;

QFont sheetFont() {
    QFont f;
    f.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei")});
    f.setPixelSize(kSheetRow);
    f.setBold(true);
    const QString face = QFontInfo(f).family();
    if (face != QLatin1String("SimSun") && face != QStringLiteral("宋体")) f.setPixelSize(kSheetRow - 1);
    return f;
}

int sheetRowPitch(int listHeight, int rows) {
    if (rows <= 0 || rows * kSheetRow <= listHeight) return kSheetRow;
    return std::max(kSheetRowMin, listHeight / rows);
}

// Rows at the design's pitch; a hand with more lines than the list holds so (dice doubling, several kongs)
// tightens them, down to kSheetRowMin, so that the whole sheet shows without a scrollbar.
class SheetRows : public QStyledItemDelegate {
  public:
    explicit SheetRows(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(sheetRowPitch(list_->contentsRect().height(), list_->count()));
        return s;
    }

  private:
    QListWidget* list_;
};

const QColor kListBack(255, 192, 128);
constexpr int32_t kLightYellow = 0x80FFFF; // 255, 255, 128
constexpr int32_t kRed = 0x0000FF;

QListWidget* makeList(QWidget* parent, const QRect& r, double points, int32_t color) {
    auto* l = new QListWidget(parent);
    l->setGeometry(r);
    l->setFont(songti(points));
    l->setFocusPolicy(Qt::NoFocus);
    l->setFrameShape(QFrame::NoFrame);
    // A line wider than its column is cut, as the rule lines would be on a narrow face.
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setTextElideMode(Qt::ElideNone);
    QPalette p = l->palette();
    p.setColor(QPalette::Base, kListBack);
    l->setPalette(p);
    SetListForeColor(l, color);
    return l;
}

QLabel* makeLabel(QWidget* parent, const QString& text, const QPoint& at, double points, int32_t color) {
    auto* l = PlainText::Label(text, parent);
    l->setFont(songti(points));
    l->setAttribute(Qt::WA_TranslucentBackground);
    SetLabelForeColor(l, color);
    l->move(at);
    l->adjustSize();
    return l;
}

// The background picture fills the window and lies behind its controls.
void background(QWidget* w, int id) {
    auto* bg = new ResImage(w);
    bg->setObjectName(QStringLiteral("Background"));
    bg->setGeometry(0, 0, w->width(), w->height());
    Image_Resource::LoadResPicture(id, QStringLiteral("GIF"), bg);
    bg->lower();
    bg->setAttribute(Qt::WA_TransparentForMouseEvents); // a press on it drags the window
    Popup::ShapeBy(w, bg);
}

// The two hot spots over the buttons drawn at the top right of the background; either closes the window.
class CloseSpot : public QWidget {
  public:
    CloseSpot(QWidget* window, const QRect& r) : QWidget(window), window_(window) {
        setGeometry(r);
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) window_->hide();
    }

  private:
    QWidget* window_;
};

// Pop-ups are owned by the table window, borderless and translucent.
void makePopup(QWidget* w) {
    w->setParent(&MainForm::instance(), Qt::Tool | Qt::FramelessWindowHint);
    w->setWindowOpacity(200.0 / 255.0);
    // The rounded corners of the background show the frame's brown, not the window's grey.
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(133, 72, 39));
    w->setPalette(p);
    w->setAutoFillBackground(true);
    // Opened over the table during a hand: an offer with a deadline under it shows through.
    TableLayers::KeepUnderOffers(w);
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
    resize(640, 480);
    background(this, 2034);
    static const int kStateL[8] = {90, 2430, 4830, 7260, 120, 2460, 4920, 7290};
    static const int kStateW[8] = {2265, 2325, 2325, 2235, 2205, 2265, 2235, 2205};
    static const int kTouL[4] = {120, 2520, 4920, 7320};
    static const int kIdL[4] = {840, 3240, 5640, 8040};
    for (int i = 0; i < 8; ++i) {
        const bool upper = i < 4;
        const int top = upper ? 1260 : (i == 6 ? 6360 : 6330);
        State[i] =
            makeList(this, twips(kStateL[i], top, kStateW[i], upper ? 4920 : 750), 9, upper ? 0 : kRed);
        State[i]->setFont(sheetFont());
        State[i]->setItemDelegate(new SheetRows(State[i]));
    }
    for (int i = 0; i < 4; ++i) {
        Tou[i] = new ResImage(this);
        Tou[i]->setGeometry(twips(kTouL[i], 480, 675, 615));
        // The name runs up to the next column.
        ID[i] = makeLabel(this, QStringLiteral("玩家%1").arg(i), QPoint(), 9, kLightYellow);
        ID[i]->setGeometry(kIdL[i] / 15, 600 / 15, 100, 20);
    }
    Image1[0] = new CloseSpot(this, twips(8970, 120, 285, 345));
    Image1[1] = new CloseSpot(this, twips(9270, 120, 345, 315));
    Form_Load();
}

void Score::Form_Load() {
    makePopup(this);
    CentreScoreOverTable();
}

void Score::BeginHandsSheet() {
    byPlayer_ = false;
    for (QListWidget* l : State)
        if (l) l->clear();
}

void Score::setVisible(bool visible) {
    if (!visible) byPlayer_ = false;
    QWidget::setVisible(visible);
}

// Any mouse button drags the window.
void Score::mousePressEvent(QMouseEvent* e) {
    dragFrom_ = e->globalPosition().toPoint() - pos();
}
void Score::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() != Qt::NoButton) move(e->globalPosition().toPoint() - dragFrom_);
}

void CentreScoreOverTable() {
    if (g_score) CentreOverTable(g_score);
}

void CentreOverTable(QWidget* w) {
    if (!w || !MainForm::exists()) return;
    MainForm& mf = MainForm::instance();
    const QWidget* pic = mf.Pic1;
    const QPoint origin = pic ? pic->mapToGlobal(QPoint(0, 0)) : mf.pos();
    w->move(origin + Popup::OverTable(w->size()));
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
    resize(655, 454);
    makePopup(this);
    background(this, 2033);
    Num = makeList(this, twips(120, 1110, 1815, 4740), 10.5, 0);
    static const int kGradeL[4] = {2010, 3930, 5910, 7890};
    static const int kGradeW[4] = {1845, 1875, 1905, 1845};
    static const int kTouL[4] = {2040, 3960, 5880, 7920};
    static const int kIdL[4] = {2640, 4560, 6480, 8520};
    static const int kSumL[4] = {2160, 4080, 6000, 8040};
    for (int i = 0; i < 4; ++i) {
        Grade[i] = makeList(this, twips(kGradeL[i], 1110, kGradeW[i], i == 1 ? 4725 : 4710), 10.5, 0);
        Tou[i] = new ResImage(this);
        Tou[i]->setGeometry(twips(kTouL[i], 360, 615, 615));
        Tou[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        ID[i] = makeLabel(this, QStringLiteral("玩家%1").arg(i), QPoint(), 10.5, kLightYellow);
        ID[i]->setGeometry(kIdL[i] / 15, 480 / 15, i == 3 ? 655 - kIdL[i] / 15 - 4 : 86, 20);
        sumScore[i] = makeLabel(this, QString(), QPoint(), 12, kRed);
        sumScore[i]->setGeometry(twips(kSumL[i], 6120, 1695, 375));
    }
    makeLabel(this, QStringLiteral("点击查看明细"), QPoint(240 / 15, 480 / 15), 10.5, kLightYellow);
    makeLabel(this, QStringLiteral("输赢总分："), QPoint(), 12, kRed)
        ->setGeometry(twips(480, 6120, 1455, 375));
    Image1[0] = new CloseSpot(this, twips(9120, 120, 255, 255));
    Image1[1] = new CloseSpot(this, twips(9420, 120, 315, 255));

    QListWidget* lists[5] = {Num, Grade[0], Grade[1], Grade[2], Grade[3]};
    for (QListWidget* l : lists) {
        // A double click anywhere on a list opens the hand of its selected row.
        l->viewport()->installEventFilter(this);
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

bool Hero::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (QListWidget* l : {Num, Grade[0], Grade[1], Grade[2], Grade[3]})
            if (l && watched == l->viewport()) {
                // The press before it has already selected the row under the pointer.
                RowDoubleClicked(l->currentRow());
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void Hero::RowDoubleClicked(int row) {
    // No row selected: the sheet shows what it holds.
    OpenSheetForPlayer(row >= 0 ? static_cast<int16_t>(row + 1) : 0);
}

// Any mouse button drags the window.
void Hero::mousePressEvent(QMouseEvent* e) {
    dragFrom_ = e->globalPosition().toPoint() - pos();
}
void Hero::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() != Qt::NoButton) move(e->globalPosition().toPoint() - dragFrom_);
}
