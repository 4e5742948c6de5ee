// The pointer over the table: the bare table puts every hover look back to normal; the seats show the
// player card; the multiplier badges explain themselves.
#include "chat/Information.h"
#include "claims/CheckedCtl.h"
#include "claims/Operate.h"
#include "controls/inode_pic.h"
#include "dispatch/UserDetail.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/PlainText.h"
#include "platform/ResImage.h"
#include "rewards/Mod_Prop.h"
#include "table/Image_Resource.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"
#include "ui/table/TableWindows.h"

#include <QLabel>
#include <QLocale>
#include <cmath>

namespace {

// A picture button of another panel that marks its hover picture in its "Tag" text ("0" normal).
ResImage* marked(const char* name) {
    // Returns null for a button that is missing, has no Tag or is already normal. This keeps
    // pictures from being loaded again on every pointer move.
    MainForm& f = MainForm::instance();
    ResImage* b = f.Pic1 ? f.Pic1->findChild<ResImage*>(QString::fromLatin1(name)) : nullptr;
    if (!b) return nullptr;
    const QVariant tag = b->property("Tag");
    return tag.isValid() && tag.toString() != QLatin1String("0") ? b : nullptr;
}

// Accepts null, so the result of marked() can be passed straight in. Setting Tag back to "0" makes
// marked() skip the button until its next hover.
void restore(ResImage* b, int id) {
    if (!b) return;
    b->setProperty("Tag", QStringLiteral("0"));
    Image_Resource::LoadResPicture(id, QStringLiteral("GIF"), b);
}

// isVisible() also needs every parent to be shown, unlike the isHidden() test used for single
// buttons.
bool panelShown(const char* name) {
    MainForm& f = MainForm::instance();
    const QWidget* w = f.Pic1 ? f.Pic1->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
    return w && w->isVisible();
}

// Page buttons count only while their panel is shown and they are enabled and visible.
void restorePageButton(const char* panel, const char* name, int id) {
    // While the panel is closed the Tag stays as it is, so a leftover hover picture is put back on
    // the first move over the table after the panel is shown again.
    if (!panelShown(panel)) return;
    ResImage* b = marked(name);
    if (b && b->isEnabled() && !b->isHidden()) restore(b, id);
}

void restoreOtherPanels() {
    MainForm& f = MainForm::instance();
    // The normal picture of this button depends on whether ImgShowMatch is showing, so it is
    // chosen at the time of the restore.
    if (ResImage* b = marked("ImgOpenMatchBtn"))
        restore(b, f.ImgShowMatch && f.ImgShowMatch->isVisible() ? 470 : 468);
    restore(marked("ImgJadeExch"), 466);
    // These two are told on every move, with no check of a hover mark here.
    for (inode_pic* b : {f.ImgShowMatch, f.ImgShowSort})
        if (b) b->MouseOut();
    restore(marked("ImgCloseList(0)"), 434);
    restore(marked("ImgCloseList(1)"), 434);
    restorePageButton("Pic_matchDetail", "ImgUppage(0)", 452);
    restorePageButton("Pic_matchDetail", "ImgDownpage(0)", 455);
    restorePageButton("Pic_sortDetail", "ImgUppage(1)", 444);
    restorePageButton("Pic_sortDetail", "ImgDownpage(1)", 447);
    restorePageButton("Pic_sortDetail", "ImgRefresh", 463);
    restore(marked("ImgJadeTask"), 415);
    restore(marked("bt_prizesort"), 482);
}

// Lowers the raised tile of the local hand once the pointer has left it and the strip below it.
void lowerHandTile(float X, float Y) {
    MainForm& f = MainForm::instance();
    SeatRec& c = custom[0];
    // Limits the hand to slot 20 and writes the shorter count back to custom[0]: First 9 with sum
    // 13 would end at slot 21, so sum becomes 12.
    if (c.First + c.sum - 1 > 20) c.sum = static_cast<int16_t>(21 - c.First);
    for (int i = c.First; i <= c.First + c.sum - 1; ++i) {
        if (i < 0 || i >= kSlots) continue;
        ResImage* t = Ctl(f.MJ_Image, c.mj[i].img);
        if (!t || t->y() != c.HandY - 10) continue;
        // The extra 10 pixels cover the strip that the tile left when it rose. Without them a
        // pointer near the lower edge would lower the tile, land on it again and raise it, over
        // and over. A pointer exactly on the border counts as outside.
        const bool outside =
            X <= t->x() || X >= t->x() + t->width() || Y <= t->y() || Y >= t->y() + t->height() + 10;
        if (outside) t->move(t->x(), c.HandY);
    }
}

QString memberLevelText(double level) {
    static const char* const names[7] = {"非会员",   "初级会员", "高级会员", "白银会员",
                                         "黄金会员", "铂金会员", "钻石会员"};
    // Written as a negated range test so that NaN is refused as well. A level of 2.5 or 7 gives an
    // empty text.
    if (!(level >= 0 && level <= 6) || level != std::floor(level)) return QString();
    return QString::fromUtf8(names[static_cast<int>(level)]);
}

// Puts the same tip on the picture and its label, so it does not matter which of the two the
// pointer met. The number comes from the caption as displayed: a caption of 2 gives the lead
// followed by 2.
void multiplierHint(QWidget* a, QWidget* b, const QLabel* caption, const char* lead) {
    if (!caption) return;
    const QString tip = PlainText::Tip(QString::fromUtf8(lead) + caption->text());
    for (QWidget* w : {a, b})
        if (w) w->setToolTip(tip);
}

} // namespace

// Runs on every move over the bare table, so the steps here mostly test a flag first and load a
// picture only where a hover has left one to undo.
void InputControls::Pic1_MouseMove(int, int, float X, float Y) {
    MainForm& f = MainForm::instance();
    restoreOtherPanels();
    for (int i = 0; i <= 8; ++i) {
        if (!AnNiuHover[i]) continue;
        AnNiuHover[i] = 0;
        if (ResImage* b = Ctl(f.AnNiu, i))
            Image_Resource::LoadResPicture(ResAnNiu[ToolbarPicture(i, false)], b);
    }
    // The same two conditions under which MJ_Image_MouseMove raises a tile.
    if (AnNiuOff[2] && !WatchMode) lowerHandTile(X, Y);
    // exists() is asked first, so instance() is not called just to hide a card that was never
    // made.
    if (Information::exists() && Information::instance().isVisible()) Information::instance().hide();
    if (BankHover) {
        BankHover = 0;
        Image_Resource::LoadResPicture(450, QStringLiteral("GIF"), f.Bank);
    }
    // Cleared on each move over the bare table, not only when a video is open.
    HoverVideoAsked = 0;
    // The value is the seat plus one, so 3 closes the video of seat 2. It is cleared even when the
    // plug-in is absent.
    if (HoverVideoSeat >= 1 && HoverVideoSeat <= 4) {
        if (PropDllObj) PropDllObj->ShowQvVideo(static_cast<int16_t>(HoverVideoSeat - 1), false, 0);
        HoverVideoSeat = 0;
    }
    if (f.imgKoupai.Has(0) && !f.imgKoupai[0]->isHidden()) {
        for (int k = 0; k <= 1; ++k) {
            if (!KoupaiHover[k]) continue;
            if (ResImage* b = Ctl(f.imgKoupai, k))
                Image_Resource::LoadResPicture(ResKoupai[static_cast<size_t>(2 * k)], b);
            KoupaiHover[k] = 0;
        }
    }
}

// Shows the player card of a seat that has a name. A card already on screen is left alone, so
// going straight from one seat to another keeps the first player's card until Pic1_MouseMove hides
// it.
void MainForm::Tou_MouseMove(int16_t& Index, int16_t&, int16_t&, float&, float&) {
    if (Index < 0 || Index > 3) return;
    const DetailRec& d = Detail[Index];
    if (d.username.isEmpty()) return;
    if (Information::exists() && Information::instance().isVisible()) return;
    Information& card = Information::instance();
    const QPoint origin = pos() + (Pic1 ? Pic1->pos() : QPoint());
    const QSize table = Pic1 ? Pic1->size() : size();
    if (Index == 0) {
        const double down = ScaleX < 1.0f ? 0.3 : 0.42;
        card.move(origin.x(), origin.y() + static_cast<int>(down * table.height()));
    } else {
        // The division by 3 comes at the move below: on a table 900 wide, seats 1, 2 and 3 give 0,
        // 300 and 600 from its left edge.
        const int w = static_cast<int>(std::nearbyint((Index - 1) * static_cast<double>(table.width())));
        card.move(origin.x() + w / 3, origin.y() + static_cast<int>(0.11 * table.height()));
    }
    // The label is resized after each text change, because the new text may be longer than the
    // last player's.
    auto set = [&card](int row, const QString& text) {
        card.Inf[static_cast<size_t>(row)]->setText(text);
        card.Inf[static_cast<size_t>(row)]->adjustSize();
    };
    set(0, d.username);
    set(1, d.sex != 0 ? QStringLiteral("男") : QStringLiteral("女"));
    set(2, d.area);
    set(3, QString::number(d.score, 'g', QLocale::FloatingPointShortest));
    // A level outside the table shows no level rather than the previous player's.
    set(4, memberLevelText(d.memberLevel));
    set(5, QString::number(d.logins));
    set(6, QString::number(d.drops));
    set(7, QString::number(d.wins));
    set(8, QString::number(d.losses));
    card.show();
    card.raise();
}

namespace {
// Index is a copy, so Tou_MouseMove can bind its reference to it; the other four arguments are
// unused there.
void seatHover(int16_t Index) {
    int16_t b = 0, s = 0;
    float x = 0, y = 0;
    MainForm::instance().Tou_MouseMove(Index, b, s, x, y);
}
} // namespace

void InputControls::Nid_MouseMove(int16_t Index) {
    seatHover(Index);
}
void InputControls::Cash_MouseMove(int16_t Index) {
    seatHover(Index);
}
void InputControls::Level_MouseMove(int16_t Index) {
    seatHover(Index);
}

void InputControls::imgBeishu_MouseMove() {
    MainForm& f = MainForm::instance();
    // Without a multiplier no tip is set. The label is both a target and the source of the number.
    if (DiceDouble) multiplierHint(f.imgBeishu, f.lblDifen, f.lblDifen, "骰子加倍 ×");
}
void InputControls::lblDifen_MouseMove() {
    imgBeishu_MouseMove();
}
void InputControls::Imgwealth_MouseMove() {
    MainForm& f = MainForm::instance();
    if (WealthRate) multiplierHint(f.Imgwealth, f.lbwealth, f.lbwealth, "财富加倍 ×");
}
void InputControls::lbwealth_MouseMove() {
    Imgwealth_MouseMove();
}
