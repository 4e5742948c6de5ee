// The match and ranking panels: their controls, background, drag, hover resets and the handlers of the
// match buttons, paging, row choice, sign-up and refresh.
#include "match/MatchPanels.h"

#include "chat/Popup.h"
#include "controls/inode_pic.h"
#include "controls/moveWord.h"
#include "link/MainForm.h"
#include "match/MatchView.h"
#include "match/Mod_Match.h"
#include "platform/Clock.h"
#include "platform/PlainText.h"
#include "platform/ResImage.h"
#include "table/Image_Resource.h"
#include "table/TableLayers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

// Builds the match list and ranking panels, paints them, and answers presses on them and on the
// table's match buttons. Handlers read CurMatchShow, CurMatch and MatchView, and the widgets'
// "Tag" properties link a control to its list row or page or hold a button's hover state. Opening
// the list fills its rows and detail and then grows the panel; the ranking grows first and gets
// its page afterwards. ZoomShowPic runs the event loop while it grows a panel, so other handlers
// can run inside it; zoomSerial, zoomPic and the two opening flags decide which opening goes on.
const QString kGif = QStringLiteral("GIF");

// 0x00BBGGRR as stored by the design.
QColor bgr(uint32_t c) {
    // The lowest byte is red: 0x32CCFF gives red 255, green 204 and blue 50.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The label takes no mouse events, so a row's name and times can lie on top of its picture and the
// picture still gets the hover and the click. A given face is tried first, with the Noto font as
// the fallback for missing characters.
QLabel* label(QWidget* parent, const QString& name, int x, int y, int w, int h, uint32_t colour, double pt,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, bool bold = false,
              const QString& face = QString()) {
    auto* l = PlainText::Label(parent);
    l->setObjectName(name);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setGeometry(x, y, w, h);
    l->setAlignment(align);
    QFont f = l->font();
    if (!face.isEmpty()) f.setFamilies({face, QStringLiteral("Noto Sans CJK SC")});
    f.setPointSizeF(pt);
    f.setBold(bold);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, bgr(colour));
    l->setPalette(p);
    return l;
}

// An id of 0 leaves the picture unloaded. Tag "0" marks the normal state that hoverButton and
// restore compare with.
ResImage* picture(QWidget* parent, const QString& name, int x, int y, int id) {
    auto* b = new ResImage(parent);
    b->setObjectName(name);
    b->setStretch(false);
    b->move(x, y);
    b->setProperty("Tag", QStringLiteral("0"));
    if (id) Image_Resource::LoadResPicture(id, kGif, b);
    return b;
}

// A picture button: hover picture on the first move over it, the handler on a left release.
template <class F> void hoverButton(ResImage* b, int hoverId, F onClick) {
    // Tag "1" means the hover picture is already loaded, so further moves over the button load
    // nothing until restore or a panel's resetHovers sets it back to "0".
    QObject::connect(b, &ResImage::mouseMoved, b, [b, hoverId](int, int, int) {
        if (b->property("Tag").toString() == QLatin1String("1")) return;
        b->setProperty("Tag", QStringLiteral("1"));
        Image_Resource::LoadResPicture(hoverId, kGif, b);
    });
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the position is tested: dragging off the button before letting go cancels the click.
    QObject::connect(b, &ResImage::mouseReleased, b, [b, onClick](int button, int x, int y) {
        if (button == 1 && b->rect().contains(x, y)) onClick();
    });
}

// Puts a button back to its normal picture; only while enabled and visible when `live` is asked.
void restore(ResImage* b, int id, bool live) {
    // With `live`, a disabled or hidden button keeps both its picture and its Tag. The sign-up
    // button relies on this: after a click it is disabled with picture 460 and Tag "2", and a
    // mouse move over the panel must not bring picture 442 back.
    if (!b || b->property("Tag").toString() == QLatin1String("0")) return;
    if (live && (!b->isEnabled() || b->isHidden())) return;
    b->setProperty("Tag", QStringLiteral("0"));
    Image_Resource::LoadResPicture(id, kGif, b);
}

// The zoom handles events while it runs, so a second press on the same button can arrive before
// the first handler has returned; the flag drops it. Each button has a flag of its own, so the
// other panel can still be opened during the growth.
bool panelOpening = false; // a press of the match button is being handled
bool sortOpening = false;  // a press of the ranking button is being handled

// The buttons that open the panels, at the table's left.
bool isMatchButton(const QWidget* w) {
    const MainForm& f = MainForm::instance();
    return w && (w == f.ImgShowMatch || w == f.ImgOpenMatchBtn || w == f.ImgShowSort);
}

// The small table leaves a panel over the table no room beside the match buttons and before the stake
// column with the clock: the buttons stand in front of the panel's edge, whole, and a press on them still
// closes it or opens the other one.
void keepButtonsInFront(const QWidget* p) {
    // The order of a parent's children is their stacking order, so a lower index means the button
    // lies under the panel. A button is raised only if it is a shown sibling that overlaps the
    // panel and lies below it, which spares needless restacking. The panel must have a parent
    // here.
    MainForm& f = MainForm::instance();
    const QObjectList& kids = p->parentWidget()->children();
    for (QWidget* b : {static_cast<QWidget*>(f.ImgShowSort), static_cast<QWidget*>(f.ImgShowMatch),
                       static_cast<QWidget*>(f.ImgOpenMatchBtn)})
        if (b && b->parentWidget() == p->parentWidget() && !b->isHidden() &&
            b->geometry().intersects(p->geometry()) && kids.indexOf(b) < kids.indexOf(p))
            b->raise();
}

// Every zoom takes the next number, and a zoom whose number is no longer the last gives way, so a panel
// opened while the other one grows ends up the only one open.
int zoomSerial = 0;
// A zoom that has been overtaken compares this with its own panel: if the newer zoom grows the
// same panel, the older one must leave it shown.
QWidget* zoomPic = nullptr; // the panel of the last zoom started

QWidget* table() {
    MainForm& f = MainForm::instance();
    return f.Pic1 ? f.Pic1 : static_cast<QWidget*>(&f);
}

// A zoomed panel stands over the table, as the sheet does; the table picture may be larger than the table.
QPoint panelPlace(const QWidget* host) {
    // On the table picture the popup code chooses the place; on the form itself the 620 by 400
    // panel is centred, so a host of 1024 by 768 gives (202, 184).
    MainForm& f = MainForm::instance();
    if (host == f.Pic1) return Popup::OverTable(QSize(620, 400));
    return {(host->width() - 620) / 2, (host->height() - 400) / 2};
}

// Empty or non-numeric text gives 0. List rows count from 1, so a cleared Tag reads as no row.
int toInt(const QString& s) {
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Hidden pager buttons are disabled as well, so restore leaves them alone. The page label is shown
// or hidden with them but not raised.
void showPager(ResImage* up, ResImage* down, QLabel* page, bool on) {
    for (QWidget* w : {static_cast<QWidget*>(up), static_cast<QWidget*>(down)}) {
        w->setVisible(on);
        w->setEnabled(on);
        if (on) w->raise();
    }
    page->setVisible(on);
}

} // namespace

// Without mouse tracking, moves would arrive only with a button held, and resetHovers would not
// run when the pointer slides from a button onto the bare panel. The size is the one the zoom ends
// at.
MatchPanelBase::MatchPanelBase(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    resize(620, 400);
    hide();
}

// The frame follows the current size, so it grows with the zoom, while the divider stays at x 345
// and comes into view once the panel is wide enough. The 1.5 pixel inset keeps the 3 pixel pen
// inside the widget. The panel's own contents are painted last, over the background.
void MatchPanelBase::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(70, 38, 18));
    g.setColorAt(1, QColor(36, 18, 8));
    p.setPen(QPen(QColor(214, 168, 74), 3));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1.5, 1.5, width() - 3, height() - 3), 10, 10);
    p.setPen(QPen(QColor(150, 110, 50), 1));
    p.drawLine(345, 50, 345, height() - 14);
    paintContents(p);
}

void MatchPanelBase::moveBy(float dx, float dy) {
    move(x() + static_cast<int>(std::lround(dx)), y() + static_cast<int>(std::lround(dy)));
}

// A press with another button held starts no drag. The press point is kept in panel coordinates
// and is not updated during the drag, because moving the panel brings that point back under the
// pointer: pressed at (100, 20) and moved to (112, 26), the panel shifts by (12, 6) and the
// pointer is at (100, 20) in it again.
void MatchPanelBase::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || e->buttons() != Qt::LeftButton) return;
    dragFlag = QStringLiteral("1");
    dragX = static_cast<float>(e->position().x());
    dragY = static_cast<float>(e->position().y());
}

void MatchPanelBase::mouseMoveEvent(QMouseEvent* e) {
    const float X = static_cast<float>(e->position().x()), Y = static_cast<float>(e->position().y());
    // Both the flag and the button state are needed: the flag tells that this panel took the
    // press, the state that left is still the one button held.
    const bool dragging = dragFlag == QLatin1String("1") && e->buttons() == Qt::LeftButton;
    // A shift below 5 pixels on both axes does not move the panel yet, so a slightly shaky press
    // leaves it in place until the release.
    const bool far = std::fabs(X - dragX) >= 5 || std::fabs(Y - dragY) >= 5;
    // The two orders differ in a small drag: here the hovers are reset on each move, while the
    // other branch returns under 5 pixels and leaves them as they are.
    if (hoversBeforeDrag()) {
        resetHovers();
        if (dragging && far) {
            moveBy(X - dragX, Y - dragY);
            // Lets the moved panel be painted at once. Other events can be handled inside this
            // call too, so code after it should not rely on values read before it.
            QCoreApplication::processEvents();
        }
        return;
    }
    if (dragging) {
        if (!far) return;
        moveBy(X - dragX, Y - dragY);
        QCoreApplication::processEvents();
        update();
    }
    resetHovers();
}

// The release applies what is left of the shift without the 5 pixel threshold: pressed at (100,
// 20) and released at (103, 21), the panel still moves by (3, 1).
void MatchPanelBase::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    dragFlag.clear();
    moveBy(static_cast<float>(e->position().x()) - dragX, static_cast<float>(e->position().y()) - dragY);
}

MatchListPanel::MatchListPanel(QWidget* parent) : MatchPanelBase(parent) {
    setObjectName(QStringLiteral("Pic_matchDetail"));
    // Read once while the panel is built: the small table's offsets below do not follow a later
    // change of ScaleY.
    const bool low = ScaleY < 1;
    // The title is an image button without a hover picture, at its picture's size.
    ImgMatchListName = new inode_pic(this);
    ImgMatchListName->setObjectName(QStringLiteral("ImgMatchListName"));
    ImgMatchListName->setGeometry(5, 5, 85, 32);
    Mod_Match::PrepareImageButton(ImgMatchListName, 436, 0, QStringLiteral(" Tesmor麻将"), 12, 0x32CCFF);
    for (int k = 0; k < 5; ++k) {
        const QString n = QStringLiteral("(%1)").arg(k);
        // The five rows start at 55, 120, 185, 250 and 315. InitCurMatchShow moves the overlay to
        // one of these places.
        const int top = 55 + 65 * k;
        ImgMatch[k] = picture(this, QStringLiteral("ImgMatch") + n, 15, top, 437);
        ImgMatch[k]->hide();
        LblMathName[k] = label(this, QStringLiteral("LblMathName") + n, 25, top + 5, 175, 25, 0x00FFFF, 13.5,
                               Qt::AlignCenter, true);
        LblMathStart[k] = label(this, QStringLiteral("LblMathStart") + n, 202, top + 9, 135, 17, 0xFFFFFF, 9);
        LblMathLeft[k] = label(this, QStringLiteral("LblMathLeft") + n, 25, top + 30 + (low ? 2 : 0), 175, 13,
                               0xFFFFFF, 9, Qt::AlignCenter);
        LblMathNum[k] =
            label(this, QStringLiteral("LblMathNum") + n, 202, top + 30 + (low ? 2 : 0), 96, 13, 0xFFFFFF, 9);
        // The click passes the place on the screen, not the match. LblMathStart_Click looks up the
        // list row in that line's Tag, so turning the page needs no new connection.
        const int row = k;
        hoverButton(ImgMatch[k], 438, [row] { Mod_Match::LblMathStart_Click(row); });
    }
    // The overlay of a finished round, laid so its first three lines fall on a row's name, start and
    // countdown.
    LMatchShow = new QWidget(this);
    LMatchShow->setObjectName(QStringLiteral("LMatchShow"));
    // It takes the presses on the rows it covers (they pass on to the panel's drag), so no hidden row is
    // chosen through it.
    LMatchShow->setAutoFillBackground(true);
    QPalette op = LMatchShow->palette();
    op.setColor(QPalette::Window, QColor(58, 30, 14));
    // The plain brown set above remains when the picture cannot be loaded.
    const QPixmap back = Image_Resource::GetResPicture(2041, kGif);
    if (!back.isNull()) op.setBrush(QPalette::Window, QBrush(back));
    LMatchShow->setPalette(op);
    LMatchShow->resize(324, 166);
    LMatchShow->hide();
    // The overlay is moved to a row picture at x 15, so x 10 in it falls on 25 of the panel and
    // 187 on 202, the same columns as the row's own labels.
    LblInfoLMatch[0] = label(LMatchShow, QStringLiteral("LblInfoLMatch(0)"), 10, 5, 175, 25, 0x00FFFF, 13.5,
                             Qt::AlignCenter, true);
    LblInfoLMatch[1] = label(LMatchShow, QStringLiteral("LblInfoLMatch(1)"), 187, 9, 135, 17, 0xFFFFFF, 9);
    LblInfoLMatch[2] = label(LMatchShow, QStringLiteral("LblInfoLMatch(2)"), 10, 30 + (low ? 2 : 0), 175, 13,
                             0xFFFFFF, 9, Qt::AlignCenter);
    static const char* const kTitles[4] = {"我的名次：", "我的奖励：", "冠军：", "冠军奖励："};
    for (int i = 3; i <= 6; ++i) {
        auto* t = label(LMatchShow, QString(), 10, 60 + 27 * (i - 3), 86, 22, 0x4E90D9, 11);
        t->setText(QString::fromUtf8(kTitles[i - 3]));
        LblInfoLMatch[i] =
            label(LMatchShow, QStringLiteral("LblInfoLMatch(%1)").arg(i), 96, 60 + 27 * (i - 3), 220, 22,
                  0x4E90D9, 14, Qt::AlignLeft | Qt::AlignVCenter, false, QStringLiteral("宋体"));
    }
    // Detail side.
    LblShowName =
        label(this, QStringLiteral("LblShowName"), 377, 22, 196, 24, 0x00FFFF, 13.5, Qt::AlignCenter, true);
    static const char* const kTips[4] = {"开赛时间：", "人数限制：", "比赛时长：", "报名费用："};
    for (int i = 0; i < 4; ++i) {
        const QString n = QStringLiteral("(%1)").arg(i);
        LblShowTip[i] = label(this, QStringLiteral("LblShowTip") + n, 377, 53 + 18 * i, 72, 16, 0xB2CEF8, 10,
                              Qt::AlignLeft | Qt::AlignVCenter, false, QStringLiteral("宋体"));
        LblShowTip[i]->setText(QString::fromUtf8(kTips[i]));
        LblShowTip[i]->hide();
        LblShowInfo[i] = label(this, QStringLiteral("LblShowInfo") + n, 449, 53 + 18 * i, 165, 16, 0xB2CEF8,
                               10, Qt::AlignLeft | Qt::AlignVCenter, false, QStringLiteral("宋体"));
    }
    const int tip3 = LblShowTip[3]->y();
    // The small table keeps the description close, but below the fee line rather than over it.
    const int noteTop = tip3 + LblShowTip[3]->height() + (low ? 3 : 20);
    LblNote = label(this, QStringLiteral("LblNote"), 380, noteTop, 196, 78, 0x00C0C0, 10,
                    Qt::AlignLeft | Qt::AlignTop, false, QStringLiteral("宋体"));
    LblNote->setWordWrap(true);
    LblPrizeTip = label(this, QStringLiteral("LblPrizeTip"), 377, noteTop + 78 + 5, 90, 16, 0xFFFFFF, 10);
    LblPrizeTip->setText(QStringLiteral("比赛奖励："));
    LblPrizeTip->hide();
    // This line must exist from the start: prizeLineFits measures from it, and prizeLine copies
    // its place and size for the lines that follow.
    LblPrizeInfo.push_back(label(this, QStringLiteral("LblPrizeInfo(0)"), 377,
                                 noteTop + 78 + 9 + (low ? 2 : 0) + 16, 236, 15, 0xB2CEF8, 10,
                                 Qt::AlignLeft | Qt::AlignVCenter, false, QStringLiteral("宋体")));
    LblPrizeInfo[0]->hide();
    LblShowLeftTime =
        label(this, QStringLiteral("LblShowLeftTime"), 352, 326, 265, 29, 0xFFFFFF, 18, Qt::AlignCenter);
    ImgSign = picture(this, QStringLiteral("ImgSign"), 496, 360, 442);
    ImgSign->hide();
    hoverButton(ImgSign, 443, [] { Mod_Match::ImgSign_Click(); });
    // The stamp lies partly over the detail texts and does not react to the mouse, so presses on
    // it go to what is below. It is no hover button, hence the empty Tag.
    ImgShowSign = picture(this, QStringLiteral("ImgShowSign"), 464, 16, 441);
    ImgShowSign->setAttribute(Qt::WA_TransparentForMouseEvents);
    ImgShowSign->setProperty("Tag", QString());
    ImgShowSign->hide();
    ImgCloseList = picture(this, QStringLiteral("ImgCloseList(0)"), 592, 8, 434);
    hoverButton(ImgCloseList, 435, [] { Mod_Match::ImgCloseList_Click(0); });
    ImgUppage = picture(this, QStringLiteral("ImgUppage(0)"), 177, 372, 454);
    hoverButton(ImgUppage, 453, [] { Mod_Match::ImgUppage_Click(0); });
    LblShowPage =
        label(this, QStringLiteral("LblShowPage(0)"), 224, 376, 56, 17, 0xFFFFFF, 12, Qt::AlignCenter);
    LblShowPage->setText(QStringLiteral("1/1"));
    ImgDownpage = picture(this, QStringLiteral("ImgDownpage(0)"), 280, 372, 457);
    hoverButton(ImgDownpage, 456, [] { Mod_Match::ImgDownpage_Click(0); });
    showPager(ImgUppage, ImgDownpage, LblShowPage, false);
    auto* clock = label(this, QStringLiteral("LblServerTime"), 128, 16, 210, 20, 0x0000FF, 13.5);
    // The clock label is a child of this panel, while the form keeps just a pointer to it.
    // Building another list panel would redirect that pointer.
    MainForm::instance().LblServerTime = clock;
}

bool MatchListPanel::prizeLineFits(int j) const {
    // Lines are 15 high and 17 apart. From a first line at 246, index 8 ends at 397 and fits,
    // while index 9 would end at 414; from 231 on the small table, index 9 ends at 399 and still
    // fits. The 64-bit product keeps a very large index from overflowing.
    const QLabel* first = LblPrizeInfo.front();
    // The panel's own height, not the one of the moment: a zoom may be under way.
    return first->y() + qint64(j) * (first->height() + 2) + first->height() <= 400;
}

// Adds lines below the last one until index j exists, and keeps them for later matches. They are
// made hidden, so the caller has to show them. Ask prizeLineFits first: a large j would otherwise
// create that many widgets.
QLabel* MatchListPanel::prizeLine(int j) {
    while (LblPrizeInfo.size() <= j) {
        QLabel* prev = LblPrizeInfo.back();
        QLabel* l = label(this, QStringLiteral("LblPrizeInfo(%1)").arg(LblPrizeInfo.size()), prev->x(),
                          prev->y() + prev->height() + 2, prev->width(), prev->height(), 0xB2CEF8, 10,
                          Qt::AlignLeft | Qt::AlignVCenter, false, QStringLiteral("宋体"));
        l->hide();
        LblPrizeInfo.push_back(l);
    }
    return LblPrizeInfo[j];
}

// Runs on moves that reach the panel itself, which is when the pointer has left a picture button.
// The pager and the sign-up button are restored only while usable; the close button is restored in
// any case.
void MatchListPanel::resetHovers() {
    ImgMatchListName->MouseOut();
    for (ResImage* r : ImgMatch)
        if (toInt(r->property("Tag").toString()) != 0) {
            r->setProperty("Tag", QStringLiteral("0"));
            Image_Resource::LoadResPicture(437, kGif, r);
        }
    restore(ImgSign, 442, true);
    restore(ImgUppage, 452, true);
    restore(ImgDownpage, 455, true);
    restore(ImgCloseList, 434, false);
}

SortPanel::SortPanel(QWidget* parent) : MatchPanelBase(parent) {
    setObjectName(QStringLiteral("Pic_sortDetail"));
    // Key presses go to the widget with the focus, so Escape closes the panel once it has been
    // clicked.
    setFocusPolicy(Qt::ClickFocus);
    auto* title =
        label(this, QString(), 20, 14, 120, 28, 0x32CCFF, 14, Qt::AlignLeft | Qt::AlignVCenter, true);
    title->setText(QStringLiteral("比赛排名"));
    static const char* const kHeads[3] = {"我的名次：", "我的积分：", "距第一名："};
    for (int i = 0; i < 3; ++i) {
        // Gives 80, 130 and 185, the heights of the three value labels to the right.
        auto* h = label(this, QString(), 380, 80 + (i == 2 ? 105 : 50 * i), 106, 20, 0xB2CEF8, 12);
        h->setText(QString::fromUtf8(kHeads[i]));
    }
    LblSortInfo[0] = label(this, QStringLiteral("LblSortInfo(0)"), 486, 80, 120, 20, 0x0000FF, 12);
    LblSortInfo[1] = label(this, QStringLiteral("LblSortInfo(1)"), 486, 130, 120, 20, 0x0000FF, 12);
    LblSortInfo[2] =
        label(this, QStringLiteral("LblSortInfo(2)"), 486, 185, 58, 20, 0x0000FF, 12, Qt::AlignCenter);
    LblSortInfo[4] = label(this, QStringLiteral("LblSortInfo(4)"), 356, 244, 241, 96, 0x60C5FF, 10,
                           Qt::AlignLeft | Qt::AlignTop, false, QStringLiteral("宋体"));
    LblSortInfo[4]->setWordWrap(true);
    LblSortInfo[3] =
        label(this, QStringLiteral("LblSortInfo(3)"), 355, 345, 200, 45, 0xFFFFFF, 12, Qt::AlignCenter);
    LblSortTime = label(this, QStringLiteral("LblSortTime"), 344, 16, 240, 20, 0x0000FF, 13.5);
    ImgUppage = picture(this, QStringLiteral("ImgUppage(1)"), 310, 256, 444);
    hoverButton(ImgUppage, 445, [] { Mod_Match::ImgUppage_Click(1); });
    LblShowPage = label(this, QStringLiteral("LblShowPage(1)"), 260, 282, 50, 45, 0xFFFFFF, 12,
                        Qt::AlignRight | Qt::AlignVCenter);
    ImgDownpage = picture(this, QStringLiteral("ImgDownpage(1)"), 310, 310, 447);
    hoverButton(ImgDownpage, 448, [] { Mod_Match::ImgDownpage_Click(1); });
    showPager(ImgUppage, ImgDownpage, LblShowPage, false);
    ImgCloseList = picture(this, QStringLiteral("ImgCloseList(1)"), 592, 8, 434);
    hoverButton(ImgCloseList, 435, [] { Mod_Match::ImgCloseList_Click(1); });
    MainForm& f = MainForm::instance();
    // The refresh button is a child of this panel but is reached through the form. It starts
    // disabled and hidden, with picture 465 and Tag "2".
    f.ImgRefresh = picture(this, QStringLiteral("ImgRefresh"), 560, 368, 465);
    f.ImgRefresh->setProperty("Tag", QStringLiteral("2"));
    f.ImgRefresh->setEnabled(false);
    f.ImgRefresh->hide();
    hoverButton(f.ImgRefresh, 464, [] { Mod_Match::ImgRefresh_Click(); });
}

void SortPanel::resetHovers() {
    restore(ImgCloseList, 434, false);
    restore(ImgUppage, 444, true);
    restore(ImgDownpage, 447, true);
    // The enabled button goes back to 463; while it is disabled, `live` keeps picture 465 on it.
    restore(MainForm::instance().ImgRefresh, 463, true);
}

void SortPanel::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && isVisible()) hide();
}

// The ranking page: a header line and up to ten rows, places 1 to 3 in their own colours.
void SortPanel::paintContents(QPainter& p) {
    // DrawSortList sets the first row to 0 when there is no ranking, and then the bare panel is
    // what remains.
    if (MatchView.sortFirstRow < 1) return;
    const int16_t i = Mod_Match::FindCurMatchIndex(MatchView.sortMatchId);
    if (i <= 0) return;
    const QVector<SortRow>& rows = CurMatch[i].SortList;
    // Places count from 1 and entry 0 of the list is not a ranked row, so a list of size 1 is
    // empty.
    const int n = static_cast<int>(rows.size()) - 1;
    if (n < 1) return;
    const float x0 = SortLeft, x1 = SortColWidth[0] + SortLeft,
                x2 = SortColWidth[0] + SortLeft + SortColWidth[1];
    QFont font(QStringLiteral("宋体"));
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(12);
    p.setFont(font);
    p.setPen(bgr(static_cast<uint32_t>(SortTextColor)));
    int th = QFontMetrics(font).height();
    // drawText takes the baseline: the text height is centred in the row, and the ascent leads
    // from its top to the baseline.
    const float yh = SortTop + (SortRowHeight - th) / 2.0f + QFontMetrics(font).ascent();
    p.drawText(QPointF(x0, yh), QStringLiteral("名次"));
    p.drawText(QPointF(x1, yh), QStringLiteral("昵称"));
    p.drawText(QPointF(x2, yh), QStringLiteral("积分"));
    font.setPointSize(11);
    p.setFont(font);
    th = QFontMetrics(font).height();
    // Row k lies k + 1 row heights below the header. With 23 places and a first row of 21, places
    // 21, 22 and 23 are drawn and the loop ends at 24.
    for (int k = 0; k <= 9; ++k) {
        const int r = MatchView.sortFirstRow + k;
        if (r > n) break;
        const float y =
            (k + 1) * SortRowHeight + SortTop + (SortRowHeight - th) / 2.0f + 3 + QFontMetrics(font).ascent();
        // Colours 0 to 2 belong to places 1 to 3, and colour 3 serves the rest.
        p.setPen(bgr(static_cast<uint32_t>(SortPlaceColor[r <= 3 ? r - 1 : 3])));
        p.drawText(QPointF(x0, y), QString::number(r));
        p.drawText(QPointF(x1, y), rows[r].name);
        p.drawText(QPointF(x2, y), QString::number(rows[r].score));
    }
}

namespace Mod_Match {

namespace {

// No character a label shows is narrower than a pixel, so a text is cut at as many characters as the label
// has pixels before it is measured or laid out: a file may give a label millions.
QString cutAt(const QString& text, qsizetype bound) {
    // Text within the bound comes back unchanged; a longer one keeps at least one character, even
    // for a bound of 0.
    if (text.size() <= bound) return text;
    QString shown = text.left(std::max<qsizetype>(bound, 1));
    // The cut may fall between the two halves of a surrogate pair; a lone first half would not
    // show as a character, so it is dropped.
    if (shown.back().isHighSurrogate()) shown.chop(1);
    return shown;
}

} // namespace

QString ElidedLine(const QFont& font, const QString& text, int width) {
    QString shown = cutAt(text, width);
    // The cut start might itself fit the width, and elidedText would then add nothing; the
    // ellipsis put on here keeps the missing rest visible.
    if (shown.size() < text.size()) shown += QChar(0x2026);
    return QFontMetrics(font).elidedText(shown, Qt::ElideRight, width);
}

QString FittedText(const QLabel* label, const QString& text) {
    if (!label->wordWrap()) return ElidedLine(label->font(), text, label->width());
    const QFontMetrics fm(label->font());
    // A label lower than one line still counts as one, and the inner maximum guards the division
    // against a zero spacing. With a spacing of 16, a label 78 high holds 4 lines, and at 196 wide
    // the text is bounded to 784 characters.
    const int lines = std::max(1, label->height() / std::max(1, fm.lineSpacing()));
    const QString bounded = cutAt(text, qsizetype(std::max(label->width(), 1)) * lines);
    // Wrapped as the label wraps it, a text taller than the label would lose its middle lines: the
    // longest start that fits shows, with an ellipsis.
    const QRect box = label->contentsRect();
    const auto fits = [&](const QString& s) {
        // The box is made far taller than any label so that the full wrapped height is measured
        // and can be compared with the label's.
        return fm.boundingRect(QRect(0, 0, std::max(box.width(), 1), 1 << 20), Qt::TextWordWrap, s)
                   .height() <= box.height();
    };
    if (bounded.size() == text.size() && fits(text)) return text;
    // Binary search for the longest start that fits together with its ellipsis: lengths above hi
    // are ruled out, and lo is the longest found to fit so far. Rounding mid up is what ends the
    // loop: with lo 3 and hi 4, rounding down would try 3 again and again. If nothing fits, cutAt
    // still leaves the first character.
    qsizetype lo = 0, hi = bounded.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fits(cutAt(text, mid) + QChar(0x2026)))
            lo = mid;
        else
            hi = mid - 1;
    }
    return cutAt(text, lo) + QChar(0x2026);
}

void SetFittedText(QLabel* label, const QString& text) {
    label->setText(FittedText(label, text));
}

// Gives null without a form and also before initMatchUI has built the panel, so callers test the
// result.
MatchListPanel* ListPanel() {
    if (!MainForm::exists()) return nullptr;
    return qobject_cast<MatchListPanel*>(MainForm::instance().Pic_matchDetail);
}

SortPanel* RankPanel() {
    if (!MainForm::exists()) return nullptr;
    return qobject_cast<SortPanel*>(MainForm::instance().Pic_sortDetail);
}

// Grows the panel from a tenth of its size at the start point to full size in ten steps of at
// least 20 milliseconds, and returns when it is done or stopped. Events are handled in between, so
// buttons work and another zoom can start inside this one. The caller is not told whether the
// panel ended up open.
void ZoomShowPic(QWidget* pic, float width, float height, float left, float top, float startLeft,
                 float startTop) {
    const int mine = ++zoomSerial;
    zoomPic = pic;
    bool shown = false;
    // Stops on a confirmed leave, on a newer zoom, and when someone else closed the panel meanwhile.
    auto stopped = [&] {
        // Until the first show the panel is hidden by this function itself, so being hidden counts
        // as closed by someone else only after that.
        if (ZoomAbort || (shown && pic->isHidden())) {
            pic->hide();
            return true;
        }
        if (zoomSerial == mine) return false;
        // Overtaken by the other panel's zoom, or by StopZoom, which leaves no panel, this one is
        // hidden. A newer zoom of the same panel is left to manage it.
        if (zoomPic != pic) pic->hide();
        return true;
    };
    pic->hide();
    pic->raise();
    pic->setGeometry(static_cast<int>(startLeft), static_cast<int>(startTop), static_cast<int>(width * 0.1f),
                     static_cast<int>(height * 0.1f));
    const float dx = (left - startLeft) / 10, dy = (top - startTop) / 10;
    for (int s = 0; s < 10; ++s) {
        const float f = (s + 1) / 10.0f;
        QElapsedTimer t;
        t.start();
        // Waits by handling events rather than sleeping, so the table stays alive during the
        // growth.
        while (t.elapsed() < 20) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (stopped()) return;
        }
        // The last step takes the target itself, so rounding in the added steps cannot leave the
        // panel beside its place. Size follows the same steps: the fifth gives 310 by 200 for a
        // panel of 620 by 400.
        const QPointF at =
            s == 9 ? QPointF(left, top) : QPointF(startLeft + (s + 1) * dx, startTop + (s + 1) * dy);
        pic->setGeometry(static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y())),
                         static_cast<int>(std::lround(f * width)), static_cast<int>(std::lround(f * height)));
        if (stopped()) return;
        QCoreApplication::processEvents();
        // Tested again right before the show: a close or a newer zoom handled in the line above
        // would otherwise be undone by showing the panel again.
        if (stopped()) return;
        pic->show();
        // The zoom raised the panel over its siblings, and as it grows it may reach buttons it did
        // not touch a step earlier.
        if (pic->parentWidget()) keepButtonsInFront(pic);
        shown = true;
    }
}

// A zoom still running finds its number outdated at its next test and hides its panel; with none
// running this has no effect.
void StopZoom() {
    ++zoomSerial;
    zoomPic = nullptr;
}

void ImgShowMatch_MouseDown() {
    MatchListPanel* p = ListPanel();
    if (!p || panelOpening) return;
    panelOpening = true;
    if (p->isVisible()) {
        p->hide();
    } else {
        // If the ranking is still growing, its zoom finds it hidden and gives up.
        if (QWidget* s = MainForm::instance().Pic_sortDetail) s->hide();
        QWidget* host = table();
        // Opens at the page shown last. InitCurMatchShow brings the number into range, so the
        // initial 0 becomes page 1 when there are rows.
        int16_t page = static_cast<int16_t>(MatchView.listPage);
        InitCurMatchShow(page);
        // PageDetailRow gives 0 when no row of the page has a detail to show, and ShowMatchDetail
        // then empties that side.
        ShowMatchDetail(PageDetailRow());
        const QWidget* b = MainForm::instance().ImgShowMatch;
        const QPoint at = panelPlace(host);
        ZoomShowPic(p, 620, 400, at.x(), at.y(), b ? b->x() : 0, b ? b->y() : 0);
    }
    panelOpening = false;
}

void ImgShowSort_MouseDown() {
    SortPanel* p = RankPanel();
    if (!p || sortOpening) return;
    sortOpening = true;
    MainForm& f = MainForm::instance();
    const int16_t i = FindCurMatchIndex(MatchView.sortMatchId);
    if (p->isVisible()) {
        p->hide();
    } else if (MatchView.sortMatchId > 0 && i > 0) {
        MatchCur& r = CurMatch[i];
        const bool ranked = r.SortList.size() > 1;
        // The distance to first place is the leader's score less the player's own: 1500 against
        // 1320 shows 180. Without a ranking, or in first place, it shows 0.
        MatchView.ownPlace[2] = ranked && r.MyPlace != 1
                                    ? QString::number(r.SortList[1].score - r.MyScore, 'f', 0)
                                    : QStringLiteral("0");
        p->LblSortInfo[2]->setText(MatchView.ownPlace[2]);
        const QString rl = r.DefIdx >= 1 && r.DefIdx < AllMatch.size() ? AllMatch[r.DefIdx].rl : QString();
        SetFittedText(p->LblSortInfo[4], QStringLiteral("比赛规则：") + rl);
        ResImage* refresh = f.ImgRefresh;
        if (r.CPstate == 1) {
            // While a stamp is set, closing and opening the panel sends no further request; the
            // refresh button asks again and renews the stamp.
            if (!SortReqStamp) {
                SortReqStamp = Clock::TickMs();
                p->LblSortInfo[0]->setProperty("Tag", QString());
                Send79(r.CId);
            }
            MatchView.sortTime = r.StratTime;
        } else {
            // Outside state 1 the stamp is dropped, so a later opening in state 1 asks anew.
            SortReqStamp.reset();
            MatchView.sortTime = r.LastTime;
        }
        refresh->setProperty("Tag", QStringLiteral("2"));
        Image_Resource::LoadResPicture(465, kGif, refresh);
        // The button is visible in state 1 but starts disabled; MatchView gets the same two values
        // so that data and widget agree.
        refresh->setEnabled(false);
        refresh->setVisible(r.CPstate == 1);
        MatchView.refreshShown = r.CPstate == 1;
        MatchView.refreshEnabled = false;
        p->LblSortTime->setText(MatchView.sortTime);
        p->LblSortTime->show();
        p->LblSortTime->raise();
        MatchView.sortLeft.clear();
        p->LblSortInfo[3]->clear();
        p->LblSortInfo[3]->hide();
        if (f.Pic_matchDetail) f.Pic_matchDetail->hide();
        QWidget* host = table();
        const QWidget* b = f.ImgShowSort;
        const QPoint at = panelPlace(host);
        ZoomShowPic(p, 620, 400, at.x(), at.y(), b ? b->x() : 0, b ? b->y() : 0);
        // Comes after the zoom because it sets the pager and the page. It runs even if the zoom
        // was stopped, and it does not show the panel.
        ShowSortPage(1);
    }
    sortOpening = false;
}

void ShowSortPage(int16_t firstRow) {
    SortPanel* p = RankPanel();
    // True means more than one page. DrawSortList also corrects a first row that is out of range
    // or does not start a page, so the page number is read back from MatchView below.
    const bool more = DrawSortList(firstRow);
    if (!p) return;
    showPager(p->ImgUppage, p->ImgDownpage, p->LblShowPage, more);
    if (more) {
        p->LblSortInfo[0]->setProperty("Tag", QString::number(MatchView.sortPage));
        p->LblShowPage->setProperty("Tag", QString::number(MatchView.sortPages));
        p->LblShowPage->setText(MatchView.sortPageCaption);
    }
    p->update();
}

// Folds the match button away or brings it back. Folded, the arrow moves to the left margin;
// unfolded, the button stands there and the arrow right behind its width of 94.
void ImgOpenMatchBtn_MouseUp() {
    MainForm& f = MainForm::instance();
    ResImage* arrow = f.ImgOpenMatchBtn;
    QWidget* btn = f.ImgShowMatch;
    if (!arrow || !btn) return;
    arrow->setProperty("Tag", QStringLiteral("0"));
    const int left = static_cast<int>(std::lround(3 * ScaleX));
    if (btn->isVisible()) {
        Image_Resource::LoadResPicture(468, kGif, arrow);
        btn->hide();
        arrow->move(left, arrow->y());
    } else {
        Image_Resource::LoadResPicture(470, kGif, arrow);
        btn->move(left, btn->y());
        arrow->move(btn->x() + 94, arrow->y());
        btn->show();
    }
}

void ImgSign_Click() {
    MatchListPanel* p = ListPanel();
    if (!p || !p->ImgSign->isEnabled()) return;
    // ShowMatchDetail leaves the list row in the name's Tag, and clears it when no detail is
    // shown. The range is tested again because the list may have changed since.
    const int k = toInt(p->LblShowName->property("Tag").toString());
    if (k <= 0 || k > CurMatchShowNum || k >= CurMatchShow.size()) return;
    // Disabled before the request goes out, so a second click cannot sign up twice;
    // ShowMatchDetail enables it again.
    p->ImgSign->setEnabled(false);
    Send72(CurMatchShow[k].CId);
    Image_Resource::LoadResPicture(460, kGif, p->ImgSign);
    p->ImgSign->setProperty("Tag", QStringLiteral("2"));
}

void ImgRefresh_Click() {
    ResImage* refresh = MainForm::exists() ? MainForm::instance().ImgRefresh : nullptr;
    if (!refresh || !refresh->isEnabled() || MatchView.sortMatchId <= 0) return;
    const int16_t i = FindCurMatchIndex(MatchView.sortMatchId);
    // Refreshing is for a match in state 1, the same condition under which the button is shown.
    if (i <= 0 || CurMatch[i].CPstate != 1) return;
    SortReqStamp = Clock::TickMs();
    if (SortPanel* p = RankPanel()) p->LblSortInfo[0]->setProperty("Tag", QString());
    Send79(CurMatch[i].CId);
    // The button turns itself off after each request, which limits how often the ranking can be
    // asked for.
    refresh->setEnabled(false);
    refresh->setProperty("Tag", QStringLiteral("2"));
    Image_Resource::LoadResPicture(465, kGif, refresh);
    MatchView.refreshEnabled = false;
}

// Index 0 is the match list, index 1 the ranking. Turning the list's page also moves the detail to
// the first row there that has one.
void ImgDownpage_Click(int index) {
    if (index == 0) {
        MatchListPanel* p = ListPanel();
        if (!p || MatchView.listPage >= MatchView.listPages) return;
        int16_t page = static_cast<int16_t>(MatchView.listPage + 1);
        InitCurMatchShow(page);
        ShowMatchDetail(PageDetailRow());
        return;
    }
    if (index != 1 || MatchView.sortMatchId <= 0 || FindCurMatchIndex(MatchView.sortMatchId) <= 0) return;
    if (MatchView.sortPage >= MatchView.sortPages) return;
    // Ten places to a page: from page 2 the next one starts at 2 * 10 + 1 = 21.
    ShowSortPage(static_cast<int16_t>(MatchView.sortPage * 10 + 1));
}

void ImgUppage_Click(int index) {
    if (index == 0) {
        MatchListPanel* p = ListPanel();
        if (!p || MatchView.listPage <= 1) return;
        int16_t page = static_cast<int16_t>(MatchView.listPage - 1);
        InitCurMatchShow(page);
        ShowMatchDetail(PageDetailRow());
        return;
    }
    if (index != 1 || MatchView.sortMatchId <= 0 || FindCurMatchIndex(MatchView.sortMatchId) <= 0) return;
    if (MatchView.sortPage <= 1) return;
    // The page before starts twenty places below the next one's start: from page 3 it is (3 - 2) *
    // 10 + 1 = 11.
    ShowSortPage(static_cast<int16_t>((MatchView.sortPage - 2) * 10 + 1));
}

void ImgCloseList_Click(int index) {
    if (!MainForm::exists()) return;
    MainForm& f = MainForm::instance();
    QWidget* w = index == 0 ? f.Pic_matchDetail : index == 1 ? f.Pic_sortDetail : nullptr;
    // Closing a panel that is still growing also ends its zoom, which notices that it was hidden.
    if (w) w->hide();
}

void LblMathStart_Click(int index) {
    MatchListPanel* p = ListPanel();
    if (!p || index < 0 || index > 4) return;
    // A finished round leaves this Tag empty, as its texts are on the overlay, so its row reads as
    // 0 and the click does nothing.
    const int k = toInt(p->LblMathStart[index]->property("Tag").toString());
    if (k < 1 || k > CurMatchShowNum || k >= CurMatchShow.size()) return;
    const int d = CurMatchShow[k].DefIdx;
    if (d < 1 || d > AllMatchNum) return;
    ShowMatchDetail(static_cast<int16_t>(k));
}

// An open panel stays over the table, which raises its own controls as a hand goes on. The offers the
// player must answer and the contest notice stay over it (the table's layers raise them after it), and so
// do the match buttons.
static void keepOnTop(QWidget* p) {
    QWidget* host = p->parentWidget();
    if (!host) return;
    // Only a shown control above the panel that is not kept above it makes it rise again.
    const QObjectList& kids = host->children();
    // Later siblings lie higher. Those meant to stay above are not counted, since raising the
    // panel over them would only start a round of restacking on each call.
    bool covered = false;
    for (qsizetype i = kids.indexOf(p) + 1; i < kids.size() && !covered; ++i) {
        auto* w = qobject_cast<QWidget*>(kids[i]);
        covered = w && w->isVisible() && !TableLayers::AboveWindows(w) && !isMatchButton(w);
    }
    if (covered) p->raise();
    keepButtonsInFront(p);
}

void KeepPanelsOnTop() {
    if (!MainForm::exists()) return;
    MainForm& f = MainForm::instance();
    for (QWidget* p : {f.Pic_matchDetail, f.Pic_sortDetail})
        if (p && p->isVisible()) keepOnTop(p);
}

// Carries the texts worked out in MatchView to the open panels and the queued lines to the ticker.
// Hidden panels are passed over; the press that opens one fills it again.
void SyncPanelTexts() {
    if (!MainForm::exists()) return;
    // The ticker takes the queued texts (its own ring keeps them in order).
    if (moveWord* w = MainForm::instance().moveWord1) {
        // A negative colour means none was given, so the ticker uses its own.
        for (const TickerLine& t : std::as_const(TickerQueue))
            t.color < 0 ? w->Add(t.text)
                        : w->Add(t.text, static_cast<uint32_t>(t.color), static_cast<uint32_t>(t.color));
        // Cleared once handed over, or the next call would add the same lines again.
        TickerQueue.clear();
        w->raise();
    }
    if (MatchListPanel* p = ListPanel(); p && p->isVisible()) {
        keepOnTop(p);
        for (int r = 0; r < 5; ++r) {
            // An empty Tag marks a place without a row of its own, either unused or covered by a
            // finished round, so no countdown is written there.
            if (p->LblMathStart[r]->property("Tag").toString().isEmpty()) continue;
            p->LblMathLeft[r]->setText(MatchView.rowLeft[r]);
            p->LblMathNum[r]->setText(MatchView.rowNum[r]);
        }
        // The countdown needs a match in the detail, which a row number in the name's Tag shows.
        if (!MatchView.detailLeft.isEmpty() && p->LblShowName->property("Tag").toInt() > 0) {
            p->LblShowLeftTime->setText(MatchView.detailLeft);
            p->LblShowLeftTime->show();
        } else if (MatchView.detailLeft.isEmpty() &&
                   p->LblShowLeftTime->text().startsWith(QStringLiteral("剩余时间"))) {
            // The round in the detail has ended: its countdown goes.
            p->LblShowLeftTime->clear();
            p->LblShowLeftTime->hide();
        }
    }
    if (SortPanel* s = RankPanel(); s && s->isVisible()) {
        keepOnTop(s);
        s->LblSortInfo[3]->setText(MatchView.sortLeft);
        // An empty countdown hides its label rather than leaving the last text on it.
        s->LblSortInfo[3]->setVisible(!MatchView.sortLeft.isEmpty());
        if (MatchView.ownPlaceShown)
            for (int i = 0; i < 3; ++i)
                s->LblSortInfo[i]->setText(MatchView.ownPlace[i]);
        // An empty time leaves the one set when the panel was opened.
        if (!MatchView.sortTime.isEmpty()) s->LblSortTime->setText(MatchView.sortTime);
    }
}

} // namespace Mod_Match
