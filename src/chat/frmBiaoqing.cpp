/*
 * Pages through animated emoticons and sends the clicked one as a chat frame. EmoPage[0] holds the
 * page: setPage stores it while filling the cells and setting the arrow buttons, and a click
 * combines it with the cell number to get the emoticon's id. That id goes into the frame and also
 * picks the picture played at the own seat. The arrow buttons keep their hover state in a "Tag"
 * property, set by moves over them and cleared by moves over the panel around them.
 */
#include "chat/frmBiaoqing.h"

#include "chat/ChatState.h"
#include "chat/Popup.h"
#include "controls/ucAniGIF.h"
#include "dispatch/UserDetail.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "match/Mod_Match.h"
#include "platform/Clock.h"
#include "platform/PlainText.h"
#include "platform/ResImage.h"
#include "table/Image_Resource.h"
#include "table/SeatRec.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>

namespace {

QPointer<frmBiaoqing> g_picker;
const QString kGif = QStringLiteral("GIF");

// The tag is 0 for the normal picture and 1 for the hover picture; a button without the property
// also reads as 0.
bool enabledWithTag(ResImage* b, int tag) {
    return b->isEnabled() && b->property("Tag").toString().toInt() == tag;
}

void setTag(ResImage* b, int tag) {
    b->setProperty("Tag", QString::number(tag));
}

} // namespace

frmBiaoqing& frmBiaoqing::instance() {
    if (!g_picker) {
        g_picker = new frmBiaoqing();
        g_picker->Form_Load();
    }
    return *g_picker;
}
bool frmBiaoqing::exists() {
    return !g_picker.isNull();
}
void frmBiaoqing::destroyInstance() {
    delete g_picker;
}

frmBiaoqing::frmBiaoqing() {
    Popup::Make(this);
    setObjectName(QStringLiteral("frmBiaoqing"));
    setWindowTitle(QStringLiteral("表情"));
    resize(Popup::Tw(4800), Popup::Tw(2700));
    auto* bg = new ResImage(this);
    Image_Resource::LoadResPicture(2031, kGif, bg);
    bg->setGeometry(rect());
    Popup::ShapeBy(this, bg);
    Popup::DragBy(this, bg);
    Pic_dynamicBQ = new QWidget(this);
    Pic_dynamicBQ->setObjectName(QStringLiteral("Pic_dynamicBQ"));
    // Without tracking, Qt reports moves only while a button is held, and the hover pictures would
    // not be put back.
    Pic_dynamicBQ->setMouseTracking(true);
    Pic_dynamicBQ->installEventFilter(this);
    Label_tishi = PlainText::Label(QStringLiteral("使用一次动态表情，扣除50金币"), Pic_dynamicBQ);
    Label_tishi->setGeometry(0, 0, Popup::Tw(2655), Popup::Tw(255));
    Img_dd = new ResImage(Pic_dynamicBQ);
    Img_dd->setGeometry(0, 0, Popup::Tw(975), Popup::Tw(255));
    Img_dd->hide();
    Img_dd->setDimWhenDisabled(false); // disabled while chosen, which its own picture shows
    Img_ds = new ResImage(Pic_dynamicBQ);
    Img_ds->setGeometry(Popup::Tw(1200), 0, Popup::Tw(975), Popup::Tw(255));
    Img_ds->hide();
    Cmd_Dpp = new ResImage(Pic_dynamicBQ);
    Cmd_Dpp->setGeometry(Popup::Tw(3000), 0, Popup::Tw(495), Popup::Tw(255));
    Lbl_Dcp = PlainText::Label(Pic_dynamicBQ);
    Lbl_Dcp->setGeometry(Popup::Tw(3480), 0, Popup::Tw(255), Popup::Tw(255));
    Lbl_Dcp->setAlignment(Qt::AlignCenter);
    Cmd_Dnp = new ResImage(Pic_dynamicBQ);
    Cmd_Dnp->setGeometry(Popup::Tw(3720), 0, Popup::Tw(495), Popup::Tw(255));
    // A disabled page button raises no click.
    QObject::connect(Cmd_Dpp, &ResImage::mouseReleased, this, [this](int b, int, int) {
        if (b == 1 && Cmd_Dpp->isEnabled()) Cmd_Dpp_Click();
    });
    QObject::connect(Cmd_Dnp, &ResImage::mouseReleased, this, [this](int b, int, int) {
        if (b == 1 && Cmd_Dnp->isEnabled()) Cmd_Dnp_Click();
    });
    QObject::connect(Cmd_Dpp, &ResImage::mouseMoved, this, [this](int, int, int) { Cmd_Dpp_MouseMove(); });
    QObject::connect(Cmd_Dnp, &ResImage::mouseMoved, this, [this](int, int, int) { Cmd_Dnp_MouseMove(); });
    hide();
}

bool frmBiaoqing::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Pic_dynamicBQ && e->type() == QEvent::MouseMove) Pic_dynamicBQ_MouseMove();
    return QWidget::eventFilter(watched, e);
}

void frmBiaoqing::Form_Load() {
    Pic_dynamicBQ->setGeometry(Popup::Tw(130), Popup::Tw(240), Popup::Tw(4575), Popup::Tw(2415));
    for (int i = 0; i < 8; ++i) {
        auto* c = new ucAniGIF(Pic_dynamicBQ);
        c->setObjectName(QStringLiteral("ucAni_DBQ(%1)").arg(i));
        // Four to a row: cell 5 lands in column 1 of the lower row, at 1080 and 1320 before Tw
        // converts them.
        c->setGeometry(Popup::Tw((i % 4) * 1080), Popup::Tw(i < 4 ? 360 : 1320), Popup::Tw(1095),
                       Popup::Tw(975));
        c->setCursor(Qt::PointingHandCursor);
        QObject::connect(c, &ucAniGIF::Click, this, [this, i] { ucAni_DBQ_Click(i); });
        c->show();
        ucAni_DBQ[i] = c;
    }
    Image_Resource::LoadResPicture(767, kGif, Img_dd);
    Image_Resource::LoadResPicture(772, kGif, Cmd_Dpp);
    setTag(Cmd_Dpp, 0);
    Image_Resource::LoadResPicture(773, kGif, Cmd_Dnp);
    setTag(Cmd_Dnp, 0);
    // Sets up page 1 by hand, with the same cells and disabled back button as setPage(1) gives;
    // the cells must exist by now, since loadCells touches all eight.
    loadCells(668, 8);
    EmoPage[0] = 1;
    Lbl_Dcp->setText(QStringLiteral("1"));
    Cmd_Dpp->setEnabled(false);
}

void frmBiaoqing::loadCells(int first, int count) {
    for (int i = 0; i < 8; ++i) {
        Image_Resource::ClearAnimation(ucAni_DBQ[i]);
        if (i < count) Image_Resource::LoadResPicture(first + i, kGif, ucAni_DBQ[i]);
    }
}

// The first resources 668, 676 and 684 follow 668 + (page - 1) * 8, which ucAni_DBQ_Click relies
// on. The last page fills two cells and leaves six empty. At either end the button that would
// leave the range is disabled and gets its own picture.
void frmBiaoqing::setPage(int page) {
    EmoPage[0] = static_cast<int16_t>(page);
    if (page == 3)
        loadCells(684, 2);
    else
        loadCells(page == 1 ? 668 : 676, 8);
    Cmd_Dpp->setEnabled(page > 1);
    Image_Resource::LoadResPicture(page > 1 ? 769 : 772, kGif, Cmd_Dpp);
    Cmd_Dnp->setEnabled(page < 3);
    Image_Resource::LoadResPicture(page < 3 ? 773 : 776, kGif, Cmd_Dnp);
    Lbl_Dcp->setText(QString::number(page));
}

void frmBiaoqing::Cmd_Dnp_Click() {
    if (EmoPage[0] < 3) setPage(EmoPage[0] + 1);
}

void frmBiaoqing::Cmd_Dpp_Click() {
    if (EmoPage[0] > 1) setPage(EmoPage[0] - 1);
}

void frmBiaoqing::Cmd_Dpp_MouseMove() {
    // The tag lets the hover picture load once on entry instead of on each move.
    if (!enabledWithTag(Cmd_Dpp, 0)) return;
    setTag(Cmd_Dpp, 1);
    Image_Resource::LoadResPicture(771, kGif, Cmd_Dpp);
}

void frmBiaoqing::Cmd_Dnp_MouseMove() {
    if (!enabledWithTag(Cmd_Dnp, 0)) return;
    setTag(Cmd_Dnp, 1);
    Image_Resource::LoadResPicture(775, kGif, Cmd_Dnp);
}

// The buttons have no leave handler here, so the next move over the panel restores the normal
// picture. A disabled button is skipped and keeps its disabled picture.
void frmBiaoqing::Pic_dynamicBQ_MouseMove() {
    if (enabledWithTag(Cmd_Dnp, 1)) {
        setTag(Cmd_Dnp, 0);
        Image_Resource::LoadResPicture(773, kGif, Cmd_Dnp);
    }
    if (enabledWithTag(Cmd_Dpp, 1)) {
        setTag(Cmd_Dpp, 0);
        Image_Resource::LoadResPicture(769, kGif, Cmd_Dpp);
    }
}

void frmBiaoqing::ucAni_DBQ_Click(int Index) {
    if (Detail[0].gold <= 1000) {
        Mod_Match::ShowSysMsg(QStringLiteral("您的金币低于1000，不能发送表情!"));
        return;
    }
    const int64_t now = Clock::TickMs();
    // A time of 0 lets the first click pass; later ones are dropped silently until 7000 ms have
    // gone by, and the picker stays open.
    if (DBQ_click_time > 0 && (now - DBQ_click_time) < 7000) return;
    DBQ_click_time = now;
    // Page 2, cell 3 gives 8 + 3 + 1 = 12, and 667 + 12 = 679 is the resource that cell shows (676
    // + 3).
    const int id = (EmoPage[0] - 1) * 8 + Index + 1;
    // The six empty cells of page 3 give 19 to 24 and send nothing.
    if (id < 1 || id > 18) return;
    MsgHead h;
    h.cmd = 19;
    h.seat = custom[0].seat;
    h.Value[0] = 3;
    h.Value[3] = static_cast<int16_t>(id);
    // One character of code 0: the encoder builds a chat frame only with a text.
    ChatText = QString(QChar(0));
    if (!WhisperPrefix.isEmpty()) h.Value[1] = WhisperSeat;
    WhisperPrefix.clear();
    if (MainForm::exists()) {
        MainForm& f = MainForm::instance();
        if (f.ucAni_BBQS.Has(0)) {
            ucAniGIF* a = f.ucAni_BBQS[0];
            Image_Resource::ClearAnimation(a);
            Image_Resource::LoadResPicture(667 + id, kGif, a);
            a->show();
            a->raise();
            DBQS_flag = -1;
            DBQS_Num = 0;
        }
    }
    Bianma(h);
    hide();
}
