#include "table/NewGame.h"
#include "rewards/Mod_Prop.h"

#include "link/Api.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/SmallRoutines.h"
#include "platform/Clock.h"
#include "platform/PlainText.h"
#include "platform/WebBrowser.h"
#include "table/Image_Resource.h"
#include "table/Mod_Resource.h"
#include "table/Mod_Sound.h"
#include "table/SeatRec.h"
#include "table/TableLayers.h"
#include "table/TableUtil.h"
#include "table/TileImages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <algorithm>
#include <random>

using namespace TableUtil;

namespace {

QString Indexed(const char* name, int i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

template <class T> T* Make(QWidget* parent, const QString& name, bool visible) {
    T* c = PlainText::New<T>(parent);
    c->setObjectName(name);
    c->setVisible(visible);
    return c;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, bool visible) {
    QLabel* l = Make<QLabel>(parent, name, visible);
    l->setText(caption);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

template <class T> void MakeEl(ControlArray<T>& a, const char* name, int i, bool visible, QWidget* parent) {
    a.Set(i, Make<T>(parent, Indexed(name, i), visible));
}

// A further element of a control array: a hidden copy of element 0.
void LoadCopy(ControlArray<ResImage>& a, const char* name, int i) {
    if (a.Has(i)) return;
    ResImage* e0 = a[0];
    ResImage* c = Make<ResImage>(e0->parentWidget(), Indexed(name, i), false);
    c->setGeometry(e0->geometry());
    c->setStretch(e0->stretch());
    c->copyPictureFrom(*e0);
    c->setEnabled(e0->isEnabled());
    c->setDimWhenDisabled(e0->dimWhenDisabled());
    a.Set(i, c);
}

void LoadCopy(ControlArray<QLabel>& a, const char* name, int i) {
    if (a.Has(i)) return;
    QLabel* e0 = a[0];
    QLabel* c = MakeLabel(e0->parentWidget(), Indexed(name, i), e0->text(), false);
    c->setGeometry(e0->geometry());
    c->setFont(e0->font());
    c->setAlignment(e0->alignment());
    c->setStyleSheet(e0->styleSheet());
    c->setPalette(e0->palette());
    a.Set(i, c);
}

void SetFontSize(QWidget* w, int pt) {
    QFont f = w->font();
    f.setPointSize(pt);
    w->setFont(f);
}

// The base tile sizes per view (the discard sizes), rounded half to even.
void BaseTileSizes() {
    static const int kW[4] = {36, 48, 30, 48};
    static const int kH[4] = {50, 35, 36, 35};
    for (int v = 0; v < 4; ++v) {
        mjWidth[v] = static_cast<int16_t>(RoundEven(kW[v] * sx()));
        mjHeight[v] = static_cast<int16_t>(RoundEven(kH[v] * sy()));
    }
}

std::mt19937& Rng() {
    static std::mt19937 rng;
    return rng;
}
void SeedFromClock() {
    Rng().seed(static_cast<unsigned>(Clock::SecondsOfDay() * 1000.0));
}
double Rnd() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(Rng());
}

void PlayEffect(int entry) {
    if (SoundOn == -1) Mod_Sound::PlaySound(WavFile[entry], 0, 0);
}

// Hides the claim code's chow and kong choice pictures; they exist once that folder declares them.
template <class Form> void HideChoices(Form& f) {
    if constexpr (requires { f.Chi.Has(0); }) {
        for (int i = f.Chi.LBound(); i <= f.Chi.UBound(); ++i)
            if (f.Chi.Has(i)) f.Chi[i]->hide();
    }
    if constexpr (requires { f.Gang.Has(0); }) {
        for (int i = f.Gang.LBound(); i <= f.Gang.UBound(); ++i)
            if (f.Gang.Has(i)) f.Gang[i]->hide();
    }
}

void HideTalkWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Talk")) w->hide();
}

// The table's felt, scaled to the table picture as the window was fitted to the screen.
void PaintFelt(QWidget* p) {
    const QPixmap felt = Image_Resource::GetResPicture(2048, QStringLiteral("GIF"));
    if (felt.isNull() || p->size().isEmpty()) return;
    QPalette pal = p->palette();
    pal.setBrush(QPalette::Window, felt.scaled(p->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    p->setPalette(pal);
    p->setAutoFillBackground(true);
}

// One line of the system ticker is one row the height of the list: the text is drawn whole in it (a font
// taller than the line is fitted to it) and never shown selected.
class TickerLine : public QStyledItemDelegate {
  public:
    explicit TickerLine(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QSize s = QStyledItemDelegate::sizeHint(o, i);
        s.setHeight(std::max(1, list_->viewport()->height()));
        return s;
    }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QFont font = o.font;
        const int h = o.rect.height();
        if (QFontMetrics(font).height() > h) font.setPixelSize(std::max(6, h - 1));
        const QVariant fg = i.data(Qt::ForegroundRole);
        p->save();
        p->setFont(font);
        p->setPen(fg.canConvert<QBrush>() ? fg.value<QBrush>().color() : o.palette.color(QPalette::Text));
        p->drawText(o.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    i.data(Qt::DisplayRole).toString());
        p->restore();
    }

  private:
    QListWidget* list_;
};

// While the start/continue button is on offer, it and the clock of its countdown lie over the windows the
// player opened, as the claim offers do: a press on it is never lost on a window left open.
void KeepReadyOverWindows() {
    MainForm& f = F();
    ResImage* ready = f.AnNiu.Has(2) ? f.AnNiu[2] : nullptr;
    if (!ready) return;
    const QPointer<ResImage> button(ready);
    const auto offered = [button] { return button && button->isEnabled() && AnNiuOff[2] == 0; };
    TableLayers::KeepOverWindowsWhile(f.Time_Img, offered);
    TableLayers::KeepOverWindowsWhile(f.Number, offered);
    TableLayers::KeepOverWindowsWhile(ready, offered);
}

} // namespace

namespace NewGame {

void CreateDeskControls() {
    MainForm& f = F();
    if (f.DeskControlsCreated) return;
    f.DeskControlsCreated = true;
    QWidget* p = f.Pic1;

    for (int i = 0; i <= 2; ++i)
        MakeEl(f.Picture_ani, "Picture_ani", i, false, p);
    f.Timer_ani = new Timer(0, &f);
    f.Timer_ani->setObjectName(QStringLiteral("Timer_ani"));
    f.Orvik = Make<ResImage>(p, QStringLiteral("Orvik"), true);
    f.Orvik->resize(76, 125);
    f.QV_Image = Make<ResImage>(p, QStringLiteral("QV_Image"), false);
    MakeEl(f.Tou, "Tou", 0, true, p);
    f.Tou[0]->setDimWhenDisabled(
        false); // a portrait, disabled only while video or the plug-in stands over it
    for (int i = 0; i <= 3; ++i)
        MakeEl(f.img_vip, "img_vip", i, false, p);
    f.ImgJadeExch = Make<ResImage>(p, QStringLiteral("ImgJadeExch"), true);
    // As large as its picture, which is kept small: it stands beside the player's covered tiles.
    f.ImgJadeExch->setStretch(false);
    for (int i = 0; i <= 2; ++i)
        f.lbl_matchinfo.Set(i, MakeLabel(p, Indexed("lbl_matchinfo", i), QString(), false));
    for (int i = 1; i <= 3; ++i)
        MakeEl(f.ImgKuang, "ImgKuang", i, false, p);
    for (int i = 0; i <= 3; ++i)
        MakeEl(f.PicLocal, "PicLocal", i, false, p);
    for (int i = 0; i <= 3; ++i) {
        MakeEl(f.ImgShow, "ImgShow", i, false, p);
        f.ImgShow[i]->resize(16, 14);
    }
    for (int i = 1; i <= 3; ++i)
        MakeEl(f.vshow1, "vshow1", i, false, p);
    for (int i = 0; i <= 15; ++i) {
        MakeEl(f.ImCmd, "ImCmd", i, false, p);
        f.ImCmd[i]->setGeometry(10 + (i % 4) * 20, 742, 18, 16);
        f.ImCmd[i]->setCursor(Qt::PointingHandCursor);
    }
    f.vcap1 = Make<vshow>(p, QStringLiteral("vcap1"), false);
    f.Proponeself = MakeLabel(p, QStringLiteral("Proponeself"), QString(), false);
    MakeEl(f.AnNiu, "AnNiu", 0, true, p);
    MakeEl(f.OK, "OK", 0, false, p);
    f.OK[0]->resize(48, 40);
    for (int i = 0; i <= 2; ++i) {
        MakeEl(f.Speak, "Speak", i, false, p);
        MakeEl(f.tsSpeak, "tsSpeak", i, false, p);
        f.Speak[i]->resize(80, 60);
        f.tsSpeak[i]->resize(80, 60);
    }
    for (int i = 0; i <= 1; ++i) {
        MakeEl(f.imgKoupai, "imgKoupai", i, false, p);
        f.imgKoupai[i]->resize(70, 40);
    }
    f.imgBeishu = Make<ResImage>(p, QStringLiteral("imgBeishu"), false);
    f.imgBeishu->resize(48, 26);
    f.lblDifen = MakeLabel(p, QStringLiteral("lblDifen"), QStringLiteral("1"), false);
    f.lblDifen->resize(40, 24);
    f.Imgwealth = Make<ResImage>(p, QStringLiteral("Imgwealth"), false);
    f.Imgwealth->resize(48, 26);
    f.lbwealth = MakeLabel(p, QStringLiteral("lbwealth"), QStringLiteral("10"), false);
    f.lbwealth->resize(60, 24);
    // Both numbers stand on the wild-tile frame's dark brown: light gold like its title.
    for (QLabel* l : {f.lblDifen, f.lbwealth}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, QColor(255, 224, 128));
        l->setPalette(pal);
    }
    for (int i = 0; i <= 1; ++i) {
        MakeEl(f.imgsezi, "imgsezi", i, false, p);
        f.imgsezi[i]->resize(24, 24);
    }
    static const char* const kRules[3] = {"骰子点数加倍", "最少金币定倍数", "个人金币数封顶"};
    for (int i = 0; i <= 2; ++i) {
        f.lbfont.Set(i, MakeLabel(p, Indexed("lbfont", i), QString::fromUtf8(kRules[i]), false));
        f.lbfont[i]->resize(180, 24);
    }
    f.Bank = Make<ResImage>(p, QStringLiteral("Bank"), true);
    f.Bank->resize(56, 30);
    for (int i = 0; i <= 3; ++i)
        MakeEl(f.ucAni_BBQS, "ucAni_BBQS", i, false, p);

    f.Nid.Set(0, MakeLabel(p, Indexed("Nid", 0), QString(), true));
    f.Cash.Set(0, MakeLabel(p, Indexed("Cash", 0), QString(), true));
    f.Level.Set(0, MakeLabel(p, Indexed("Level", 0), QString(), true));
    f.lbl_score.Set(0, MakeLabel(p, Indexed("lbl_score", 0), QString(), false));
    f.lbl_sort.Set(0, MakeLabel(p, Indexed("lbl_sort", 0), QString(), false));
    for (QLabel* l : {f.Nid[0], f.Cash[0], f.Level[0], f.lbl_score[0], f.lbl_sort[0]}) {
        l->resize(150, 20);
        // Light text on the table's felt.
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, QColor(255, 244, 200));
        l->setPalette(pal);
    }
    f.Location = MakeLabel(p, QStringLiteral("Location"), QString(), true);
    f.Location->resize(200, 20);
    f.imgword1 = Make<ResImage>(p, QStringLiteral("imgword1"), true);
    f.imgword2 = Make<ResImage>(p, QStringLiteral("imgword2"), true);
    f.imgLocation = Make<ResImage>(p, QStringLiteral("imgLocation"), true);
    f.imgLocation->lower(); // the bar lies behind the room title and its two buttons

    f.ZhiNan = Make<ResImage>(p, QStringLiteral("ZhiNan"), false);
    f.Time_Img = Make<ResImage>(p, QStringLiteral("Time_Img"), false);
    f.Number = MakeLabel(p, QStringLiteral("Number"), QString(), false);
    MakeEl(f.Operation, "Operation", 0, false, p);
    MakeEl(f.MJ_Image, "MJ_Image", 0, false, p);
    f.MJ_Image[0]->setDimWhenDisabled(false); // a laid-open or covered tile takes no click but stays legible
    MakeEl(f.SZ_Image, "SZ_Image", 0, false, p);
    for (int i = 0; i <= 1; ++i) {
        MakeEl(f.Sai_Image, "Sai_Image", i, false, p);
        f.Sai_Image[i]->resize(48, 48);
    }
    // The dealer badge stands at the left edge with its wind beside it, placed so that the clocks the
    // prompts put beside it (left seat) and above it (top seat) land clear of tiles; the small screen moves
    // both (the load step's screen fit).
    f.Host = Make<ResImage>(p, QStringLiteral("Host"), false);
    f.Host->setGeometry(8, 120, 40, 40);
    f.Zhuang = MakeLabel(p, QStringLiteral("Zhuang"), QStringLiteral("东"), false);
    f.Zhuang->setGeometry(50, 120, 40, 40);
    f.Zhuang->setAlignment(Qt::AlignCenter);
    {
        QFont font = f.Zhuang->font();
        font.setPixelSize(26);
        font.setBold(true);
        f.Zhuang->setFont(font);
        QPalette pal = f.Zhuang->palette();
        pal.setColor(QPalette::WindowText, QColor(255, 214, 80));
        f.Zhuang->setPalette(pal);
    }
    for (int i = 0; i <= 1; ++i) {
        f.Sysmsg.Set(i, Make<QListWidget>(p, Indexed("Sysmsg", i), false));
        f.Sysmsg[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        f.Sysmsg[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        f.Sysmsg[i]->setFrameShape(QFrame::NoFrame);
        f.Sysmsg[i]->setSelectionMode(QAbstractItemView::NoSelection);
        f.Sysmsg[i]->setFocusPolicy(Qt::NoFocus);
        f.Sysmsg[i]->setItemDelegate(new TickerLine(f.Sysmsg[i]));
    }
    f.Lbchat = MakeLabel(p, QStringLiteral("Lbchat"), QString(), true);
    f.Chat = Make<QLineEdit>(p, QStringLiteral("Chat"), true);
    f.Bird = Make<ResImage>(p, QStringLiteral("Bird"), true);
    f.WebBrowser1 = Make<WebBrowser>(p, QStringLiteral("WebBrowser1"), false);

    // The design's pictures (copies made later take them over from element 0).
    auto design = [](ResImage* c, int id) { Image_Resource::LoadResPicture(id, QStringLiteral("GIF"), c); };
    for (int i = 0; i <= 2; ++i)
        design(f.Picture_ani[i], 2014 + i);
    design(f.Orvik, 2011);
    design(f.Time_Img, 2010);
    design(f.OK[0], 2012);
    design(f.Host, 2013);
    design(f.Bird, 2017);
    design(f.imgLocation, 2018);
    design(f.imgBeishu, 2019);
    design(f.Imgwealth, 2020);
    for (int i = 0; i <= 3; ++i)
        design(f.ImgShow[i], 2021);
    for (int i = 1; i <= 3; ++i)
        design(f.ImgKuang[i], 2022);
    design(f.Bank, 450);
}

void InitDeskLayout() {
    CreateDeskControls();
    MainForm& f = F();
    const bool small = SmallScreen();
    PaintFelt(f.Pic1);

    // 1. Start-countdown pictures.
    for (int i = 0; i <= 2; ++i) {
        Move(f.Picture_ani[i], 458 * sx(), 370 * sy(), 111 * sx(), 133 * sy());
        f.Picture_ani[i]->raise();
        f.Picture_ani[i]->hide();
        // The countdown before the deal never lies over a notice's buttons.
        TableLayers::KeepUnderWindows(f.Picture_ani[i]);
    }
    f.Timer_ani->setEnabled(false);
    CountdownAnim = 0;
    ShuffleAdOn = -1;

    // 2. Wild tile: the face is fixed size, at fixed offsets from its frame.
    Move(f.Orvik, 932 * sx(), 110 * sy());
    // At the small size the frame's design place runs past the screen's right edge, cutting off its title.
    const int right = f.Pic1->width() - f.Orvik->width();
    if (f.Orvik->x() > right) f.Orvik->move(right, f.Orvik->y());
    f.QV_Image->resize(36, 56);
    f.QV_Image->move(f.Orvik->x() + 20, f.Orvik->y() + 59);
    f.QV_Image->raise();
    f.QV_Image->hide();

    // The compass in the middle of the table, scaled like the rest; tiles created later lie in front of it,
    // so the local player's discards cover its lower edge.
    Move(f.ZhiNan, 452 * sx(), 324 * sy(), 120 * sx(), 120 * sy());

    // 3. Avatars.
    Move(f.Tou[0], 10 * sx(), 668 * sy(), 85 * sx(), 90 * sy());
    for (int i = 1; i <= 3; ++i) {
        LoadCopy(f.Tou, "Tou", i);
        f.Tou[i]->resize(Px(70 * sx()), Px(62 * sy()));
        f.Tou[i]->show();
    }
    Move(f.Tou[1], 7 * sx(), 15 * sy());
    Move(f.Tou[2], 350 * sx(), 15 * sy());
    Move(f.Tou[3], 693 * sx(), 15 * sy());

    // 4. VIP badges.
    Move(f.img_vip[0], 68 * sx(), 730 * sy());
    Move(f.img_vip[1], 50 * sx(), 60 * sy());
    Move(f.img_vip[2], 394 * sx(), 60 * sy());
    Move(f.img_vip[3], 740 * sx(), 60 * sy());
    for (int i = 0; i <= 3; ++i) {
        f.img_vip[i]->raise();
        f.img_vip[i]->hide();
        VipFrame[i] = 0;
        VipFrameMax[i] = 0;
    }
    VipAnimOn = 0;

    // 5. Jade exchange button: above the player's covered tiles, face down or turned up; lower down it
    // would lie on them.
    Move(f.ImgJadeExch, 3 * sx(), 528 * sy());
    f.ImgJadeExch->setProperty("Tag", QStringLiteral("0"));
    f.ImgJadeExch->show();
    Image_Resource::LoadResPicture(466, QStringLiteral("GIF"), f.ImgJadeExch);
    f.ImgJadeExch->raise();

    // 6.
    for (int i = 0; i <= 2; ++i)
        f.lbl_matchinfo[i]->setText(QString());

    // 7. Remote video frames (top fixed).
    static const int kKuangL[4] = {0, 0, 342, 685};
    for (int k = 1; k <= 3; ++k) {
        ResImage* kf = f.ImgKuang[k];
        kf->resize(Px(126 * sx()), Px(105 * sy()));
        kf->move(Px(kKuangL[k] * sx()), 3);
        kf->hide();
    }
    // 8. Video toolbar strips.
    f.PicLocal[0]->resize(Px(87 * sx()), Px(17 * sy()));
    for (int k = 1; k <= 3; ++k)
        f.PicLocal[k]->resize(Px(145 * sx()), Px(17 * sy()));
    Move(f.PicLocal[0], 9 * sx(), 742 * sy());
    for (int k = 1; k <= 3; ++k) {
        SetTop(f.PicLocal[k], 88 * sy());
        f.PicLocal[k]->move(f.ImgKuang[k]->x() + f.ImgKuang[k]->width(), f.PicLocal[k]->y());
    }
    for (int k = 0; k <= 3; ++k)
        f.PicLocal[k]->hide();
    // 9, 10. Camera switches and viewers.
    for (int i = 1; i <= 3; ++i)
        f.ImgShow[i]->hide();
    for (int i = 1; i <= 3; ++i)
        f.vshow1[i]->hide();
    for (int k = 1; k <= 3; ++k) {
        const QRect r = f.ImgKuang[k]->geometry();
        Move(f.vshow1[k], r.x() + 5 * sx(), r.y() + 5 * sy(), r.width() - 10 * sx(), r.height() - 10 * sy());
    }
    // 11.
    static const int kShowL[4] = {0, 32, 380, 720};
    for (int i = 1; i <= 3; ++i)
        Move(f.ImgShow[i], kShowL[i] * sx(), 80 * sy(), 16 * sx(), 14 * sy());
    Move(f.ImgShow[0], 104 * sx(), 688 * sy());
    // 12. Video toolbar buttons.
    for (int i = 1; i <= 15; ++i)
        f.ImCmd[i]->setCursor(f.ImCmd[0]->cursor());
    if (small) {
        for (int i = 0; i <= 15; ++i) {
            ResImage* c = f.ImCmd[i];
            c->setStretch(true);
            const QRect r = c->geometry();
            Move(c, r.x() * sx(), r.y() * sy(), r.width() * sx(), r.height() * sy());
        }
    }

    // 13. Toolbar: sizes before pictures; the pictures of a small screen are the smaller set.
    for (int i = 1; i <= 8; ++i) {
        LoadCopy(f.AnNiu, "AnNiu", i);
        f.AnNiu[i]->show();
        f.AnNiu[i]->raise();
    }
    for (int i = 0; i <= 8; ++i) {
        AnNiuOff[i] = 0;
        AnNiuHover[i] = 0;
        f.AnNiu[i]->resize(Px((i == 0 ? 50 : 60) * sx()), Px(30 * sy()));
        const int e = i < 3 ? 2 * i : 2 * i + 2;
        Image_Resource::LoadResPicture(ResAnNiu[static_cast<size_t>(e)], f.AnNiu[i]);
    }
    AnNiuOff[2] = -1;
    Move(f.AnNiu[0], 573 * sx(), 730 * sy());
    Move(f.AnNiu[1], 648 * sx(), 699 * sy());
    for (int i : {2, 3, 4})
        f.AnNiu[i]->move(f.AnNiu[i - 1]->x() + Px(70 * sx()), f.AnNiu[i - 1]->y());
    f.AnNiu[5]->move(f.AnNiu[1]->x(), f.AnNiu[1]->y() + Px(32 * sy()));
    for (int i : {6, 7, 8})
        f.AnNiu[i]->move(f.AnNiu[i - 1]->x() + Px(70 * sx()), f.AnNiu[i - 1]->y());

    // 14. Seat information labels.
    for (int i = 1; i <= 3; ++i) {
        LoadCopy(f.Nid, "Nid", i);
        LoadCopy(f.Cash, "Cash", i);
        LoadCopy(f.Level, "Level", i);
        LoadCopy(f.lbl_score, "lbl_score", i);
        LoadCopy(f.lbl_sort, "lbl_sort", i);
        f.Nid[i]->show();
        f.Cash[i]->show();
        f.Level[i]->show();
        f.lbl_score[i]->show();
        f.lbl_sort[i]->show();
        if (small) {
            SetFontSize(f.Cash[i], 8);
            SetFontSize(f.Level[i], 8);
            SetFontSize(f.Level[0], 8);
            SetFontSize(f.lbl_score[i], 8);
            SetFontSize(f.lbl_sort[i], 8);
        }
    }
    WaitFirstDeal = 0;
    DealAnimOn = 0;
    InitSeatInfoLayout();

    // 15. Ready marks.
    for (int i = 1; i <= 3; ++i)
        LoadCopy(f.OK, "OK", i);
    Move(f.OK[0], 460 * sx(), 580 * sy());
    Move(f.OK[1], 100 * sx(), 320 * sy());
    Move(f.OK[2], 460 * sx(), 135 * sy());
    Move(f.OK[3], 870 * sx(), 320 * sy());
    // The ready marks too: the top seat's stands where the contest notice does.
    for (int n = 0; n <= 3; ++n)
        TableLayers::KeepUnderWindows(f.OK[n]);

    // 16. Speech pictures; the top seat's sits below its avatar.
    Move(f.Speak[0], 118 * sx(), 280 * sy());
    {
        const QRect t2 = f.Tou[2]->geometry();
        Move(f.Speak[1], t2.x() + 0.8 * t2.width() - 30 * sx(), t2.y() + 0.8 * t2.height() + 65 * sy());
    }
    Move(f.Speak[2], 866 * sx(), 280 * sy());
    Move(f.tsSpeak[0], 118 * sx(), 280 * sy());
    f.tsSpeak[1]->move(f.Speak[1]->pos());
    Move(f.tsSpeak[2], 866 * sx(), 280 * sy());
    for (int n = 0; n <= 2; ++n) {
        f.Speak[n]->setStretch(false);
        f.Speak[n]->hide();
        f.tsSpeak[n]->setStretch(false);
        f.tsSpeak[n]->hide();
        // A seat's claim picture never lies over a window, an offer or a notice.
        TableLayers::KeepUnderWindows(f.Speak[n]);
        TableLayers::KeepUnderWindows(f.tsSpeak[n]);
    }

    // 17. Koupai buttons.
    Image_Resource::LoadResPicture(ResKoupai[0], f.imgKoupai[0]);
    Image_Resource::LoadResPicture(ResKoupai[2], f.imgKoupai[1]);
    Move(f.imgKoupai[0], 450 * sx(), 500 * sy());
    f.imgKoupai[1]->move(f.imgKoupai[0]->x() + f.imgKoupai[0]->width() + Px(40 * sx()), f.imgKoupai[0]->y());
    for (int i = 0; i <= 1; ++i)
        TableLayers::KeepOverWindows(f.imgKoupai[i]);

    // 18. Dice-double and wealth-double group, in 16-bit sums before the factor.
    StakePanelX = 900;
    StakePanelY = 435;
    if (small) StakePanelY = 432;
    {
        const int X = StakePanelX, Y = StakePanelY;
        const double fix8 = small ? 8 : 0;
        auto place = [&](QWidget* w, double l, double t) {
            Move(w, l, t);
            w->raise();
        };
        place(f.imgBeishu, (X + 4) * sx(), (small ? 570 - Y : 566 - Y) * sy());
        f.imgBeishu->hide();
        place(f.lblDifen, (X + 56) * sx() + fix8, (small ? 576 - Y : 571 - Y) * sy());
        f.lblDifen->hide();
        place(f.Imgwealth, (X + 4) * sx(), (small ? 609 - Y : 597 - Y) * sy());
        f.Imgwealth->hide();
        place(f.lbwealth, (X + 56) * sx() + fix8, (small ? 615 - Y : 602 - Y) * sy());
        SetFontSize(f.lbwealth, 16);
        // On the small screen the label would run past the table's right edge; its number, at its left,
        // has room to spare.
        if (f.lbwealth->geometry().right() >= f.Pic1->width())
            f.lbwealth->resize(std::max(0, f.Pic1->width() - f.lbwealth->x()), f.lbwealth->height());
        f.lbwealth->hide();
        const double diceT = small ? (542 - Y) * sy() - 4 : (540 - Y) * sy();
        place(f.imgsezi[0], (X + 18) * sx(), diceT);
        f.imgsezi[0]->hide();
        place(f.imgsezi[1], (X + 48) * sx() + (small ? 3 : 0), diceT);
        f.imgsezi[1]->hide();
        SetFontSize(f.lblDifen, 16);
    }

    // 19. Centre labels.
    for (int i = 0; i <= 2; ++i) {
        f.lbfont[i]->hide();
        SetTop(f.lbfont[i], (280 + 32 * i) * sy());
    }
    for (int i = 0; i <= 2; ++i)
        SetLeft(f.lbfont[i], small ? 424 * sx() - 10 : 424);

    // 20.
    for (int i = 0; i <= 3; ++i)
        SeatWealthRate[i] = 0;
    PropHandEndA = 0;
    PropShowState = 0;

    // 21. Bank button.
    if (small) f.Bank->resize(Px(f.Bank->width() * sx()), Px(f.Bank->height() * sy()));
    Move(f.Bank, 699 * sx(), 658 * sy());
    f.Bank->show();
    f.Bank->raise();
    // The strip's button: the shop opened over the strip keeps its own buttons in front.
    TableLayers::KeepUnderWindows(f.Bank);

    // 22. Emoticon players.
    static const int kAniL[4] = {510, 197, 452, 752};
    static const int kAniT[4] = {441, 341, 165, 262};
    for (int k = 0; k <= 3; ++k) {
        Move(f.ucAni_BBQS[k], kAniL[k] * sx(), kAniT[k] * sy(), 65 * sx(), 65 * sy());
        f.ucAni_BBQS[k]->raise();
    }

    // 23.
    ReserveGold = 200.0;
    Region = 0;
}

void InitSeatInfoLayout() {
    MainForm& f = F();
    static const int kX[4] = {181, 165, 509, 852};
    static const int kTop[4][3] = {{700, 724, 744}, {15, 40, 64}, {15, 40, 64}, {15, 40, 64}};
    for (int k = 0; k <= 3; ++k) {
        QLabel* lines[3] = {f.Nid[k], f.Cash[k], f.Level[k]};
        for (int j = 0; j < 3; ++j) {
            SetTop(lines[j], kTop[k][j] * sy());
            SetLeft(lines[j], kX[k] * sx());
        }
    }
    Move(f.Location, 760 * sx(), 668 * sy());
    Move(f.imgword1, 640 * sx(), 660 * sy(), 29 * sx(), 27 * sy());
    f.imgword1->setProperty("Tag", QStringLiteral("0"));
    Image_Resource::LoadResPicture(660, QStringLiteral("GIF"), f.imgword1);
    Move(f.imgword2, 668 * sx(), 660 * sy(), 29 * sx(), 27 * sy());
    f.imgword2->setProperty("Tag", QStringLiteral("0"));
    Image_Resource::LoadResPicture(664, QStringLiteral("GIF"), f.imgword2);
    f.imgLocation->setStretch(true);
    Move(f.imgLocation, 632 * sx(), 654 * sy(), 394 * sx(), 39 * sy());
    for (int k = 0; k <= 3; ++k) {
        f.lbl_score[k]->move(f.Cash[k]->pos());
        f.lbl_sort[k]->move(f.Level[k]->pos());
    }
}

void InitDeskPanels() {
    CreateDeskControls();
    MainForm& f = F();
    const bool small = SmallScreen();

    // 1, 2, 3. Compass hidden; the decision clock below the wild-tile frame.
    f.ZhiNan->hide();
    f.Time_Img->resize(Px(81 * sx()), Px(38 * sy()));
    f.Time_Img->move(f.Orvik->x() - Px(10 * sx()), f.Orvik->y() + f.Orvik->height() + Px(20 * sy()));
    f.Number->resize(Px(24 * sx()), Px(24 * sy()));
    f.Number->move(f.Time_Img->x() + Px(48 * sx()), f.Time_Img->y() + Px(5 * sy()));
    if (small) {
        f.Time_Img->move(f.Orvik->x(), f.Time_Img->y());
        SetFontSize(f.Number, 12);
        f.Number->move(f.Time_Img->x() + Px(48 * sx()) + 2, f.Number->y());
    }
    KeepReadyOverWindows();

    // 4. Claim buttons: a gapless row.
    Move(f.Operation[0], 358 * sx(), 461 * sy());
    for (int i = 1; i <= 4; ++i)
        LoadCopy(f.Operation, "Operation", i);
    for (int i = 0; i <= 4; ++i) {
        ResImage* b = f.Operation[i];
        b->resize(Px(50 * sx()), Px(71 * sy()));
        Image_Resource::LoadResPicture(ResOperation[static_cast<size_t>(3 * i)], b);
        if (i >= 1) b->move(f.Operation[i - 1]->x() + f.Operation[0]->width(), f.Operation[0]->y());
        b->setEnabled(false);
        b->hide();
        // An offer lies over the windows the player opened, so its deadline never passes unseen.
        TableLayers::KeepOverWindows(b);
    }

    // 5. Tile images; however a hand raises them, the windows shown on the table stay above them.
    for (int i = 1; i <= 135; ++i) {
        LoadCopy(f.MJ_Image, "MJ_Image", i);
        f.MJ_Image[i]->raise();
    }
    f.MJ_Image[0]->raise();
    for (int i = 0; i <= 135; ++i)
        TableLayers::KeepUnderWindows(f.MJ_Image[i]);

    // 6. Dice pictures.
    for (int i = 1; i <= 15; ++i) {
        LoadCopy(f.SZ_Image, "SZ_Image", i);
        Image_Resource::LoadResPicture(ResSZImage[static_cast<size_t>(i)], f.SZ_Image[i]);
    }
    Image_Resource::LoadResPicture(ResSZImage[0], f.SZ_Image[0]);
    // The next deal's dice roll under an open window or notice.
    for (int i = 0; i <= 1; ++i)
        TableLayers::KeepUnderWindows(f.Sai_Image[i]);

    // 7. System ticker and chat button.
    if (small) {
        SetHeight(f.Sysmsg[0], (26 * sy() + 4) / 2);
        SetTop(f.Sysmsg[0], 696 * sy() - 2);
    } else {
        SetHeight(f.Sysmsg[0], 13);
        SetTop(f.Sysmsg[0], 696);
    }
    f.Sysmsg[1]->resize(f.Sysmsg[1]->width(), f.Sysmsg[0]->height());
    f.Sysmsg[1]->move(f.Sysmsg[1]->x(), f.Sysmsg[0]->y() + f.Sysmsg[0]->height());
    Move(f.Lbchat, 594 * sx(), 694 * sy(), 25 * sx(), 33 * sy());
    SetWidth(f.Sysmsg[0], 281 * sx());
    SetLeft(f.Sysmsg[0], 312 * sx());
    f.Sysmsg[1]->resize(f.Sysmsg[0]->width(), f.Sysmsg[1]->height());
    f.Sysmsg[1]->move(f.Sysmsg[0]->x(), f.Sysmsg[1]->y());
    f.Sysmsg[0]->show();
    f.Sysmsg[1]->show();

    // 8, 9. Window font and chat input.
    SetFontSize(&f, 10);
    f.Chat->show();
    Move(f.Chat, 318 * sx(), 729 * sy(), 244 * sx(), 18 * sy());

    // 10. Advert panel; the browser covers the placeholder less a fixed 2-pixel border.
    Move(f.Bird, 936 * sx(), 680 * sy(), 82 * sx(), 80 * sy());
    f.Bird->raise();
    f.Bird->show();
    f.WebBrowser1->hide();
    f.WebBrowser1->setGeometry(f.Bird->x() + 2, f.Bird->y() + 2, Px(82 * sx()), Px(80 * sy()));

    // 11, 12, 13. Camera preview over the local avatar, hidden: video chat starts off.
    f.vcap1->hide();
    {
        const QRect t0 = f.Tou[0]->geometry();
        f.vcap1->setGeometry(t0.x(), t0.y() - Px(2 * sy()), t0.width(), t0.height() - Px(7 * sx()));
    }
    const QRect v = f.vcap1->geometry();
    f.Proponeself->setGeometry(v.x() - 10, v.y() - 10, v.width() + 15, v.height() + 35);
    f.Proponeself->setEnabled(true);
    f.Proponeself->raise();
    f.vcap1->hide();
    CameraOn = 0;
}

void InitGameData() {
    for (int k = 0; k <= 3; ++k) {
        SeatRec& c = custom[k];
        c.gold = 0;
        c.dealer = 0;
        for (MJSlot& s : c.mj) {
            s.state = 0;
            s.img = -1;
        }
        c.First = 4;
        c.sum = 0;
        c.jokerCount = 0;
        c.dealCount1 = 0;
        c.dealCount2 = 0;
        c.meldTop = k == 0 ? 3 : 4;
        FenInfo[k][16] = 0;
        FinalScore[k] = 0;
        PlayerName[k] = QString();
    }
    JokerCard = -1;
    DrawPending = -1;
    MayDiscard = 0;
    ID_num = 0;
    lastOutMJ = 0;
    for (int i = 0; i < kSlots; ++i)
        for (int s = 1; s <= 3; ++s)
            KouSlots[s][i] = 0;
    for (int16_t& v : OutRowImg)
        v = 0;
    OutRowCount = 0;
    for (auto& row : DealImg)
        for (int16_t& v : row)
            v = 0;
    WinSeat = -1;
    Fen_Num = 0;
    InGame = 0;
}

void InitGameData2() {
    InitGameData();
}

void ResetDeskTiles() {
    CreateDeskControls();
    MainForm& f = F();
    lastOutImg = -1;
    BlinkImg = -1;
    BaseTileSizes();
    for (int n = 0; n <= 135; ++n) {
        if (!f.MJ_Image.Has(n)) continue;
        f.MJ_Image[n]->hide();
        f.MJ_Image[n]->clearPicture();
    }
    for (SeatRec& c : custom)
        for (MJSlot& s : c.mj)
            s.value = 0;
    for (int n = 0; n <= 4; ++n) {
        if (!f.Operation.Has(n)) continue;
        f.Operation[n]->setEnabled(false);
        f.Operation[n]->hide();
    }
    for (int k = 0; k <= 3; ++k) {
        for (int i = 0; i < kSlots; ++i) {
            KouTiles[k][i] = 0;
            KouImgs[k][i] = 0;
        }
        KouPaiCount[k] = 0;
    }
    KouPaiNum = 0;
    KouPaiDone = 0;
    for (int i = 0; i < 16; ++i) {
        GangTile[i] = KongLog1[i] = KongLog2[i] = KongLog3[i] = 0;
        for (int s = 0; s < 4; ++s)
            GangType[i][s] = 0;
    }
    GangNum = 0;
    KongLogNum = 0;
    for (QString& n : PlayerName)
        n = QString();
    f.QV_Image->hide();
    // A watched table keeps its dealer's wind.
    if (WatchMode == 0) f.Zhuang->setText(QString());
}

void ClearDesk() {
    CreateDeskControls();
    MainForm& f = F();
    for (int k = 1; k <= 3; ++k)
        KouRowCnt[k] = 0;
    for (int n = 0; n <= 135; ++n)
        if (f.MJ_Image.Has(n)) f.MJ_Image[n]->hide();
    // The end-of-hand clock counts on while the table is made ready for the next hand (the others' readies
    // clear it): the player reads from it when his own ready comes.
    if (!HandEndOn) {
        f.Time_Img->hide();
        f.Number->hide();
    }
    for (int n = 0; n <= 4; ++n)
        if (f.Operation.Has(n)) f.Operation[n]->hide();
    f.ZhiNan->hide();
    f.Host->hide();
    f.Zhuang->hide();
    for (int n = 0; n <= 2; ++n) {
        f.Speak[n]->hide();
        f.tsSpeak[n]->hide();
    }
    HideChoices(f);
    HideTalkWindow();

    BaseTileSizes();
    if (f.MJ_Image.Has(135)) {
        for (int k = 0; k <= 3; ++k)
            for (int j = 0; j <= 33; ++j)
                f.MJ_Image[34 * k + j]->resize(mjWidth[k], mjHeight[k]);

        // The walls: stack 0 of each side, then the stacks running clockwise round the table.
        auto img = [&](int n) { return f.MJ_Image[n]; };
        auto lowerBelow = [&](int u, double dy) { img(u + 1)->move(img(u)->x(), img(u)->y() + Px(dy)); };
        Move(img(0), 809 * sx(), 476 * sy());
        lowerBelow(0, 22 * sy());
        Move(img(34), 164 * sx(), 476 * sy());
        lowerBelow(34, 20 * sy());
        Move(img(68), 236 * sx(), 192 * sy());
        lowerBelow(68, 16 * sy());
        Move(img(102), 748 * sx(), 192 * sy());
        img(102)->raise();
        lowerBelow(102, 20 * sy());
        for (int s = 1; s <= 16; ++s) {
            {
                ResImage* p = img(2 * s - 2);
                ResImage* u = img(2 * s);
                u->move(p->x() - p->width(), p->y());
                lowerBelow(2 * s, 22 * sy());
                u->raise();
                img(2 * s + 1)->lower();
            }
            {
                ResImage* p = img(34 + 2 * s - 2);
                img(34 + 2 * s)->move(p->x() + Px(4 * sx()), p->y() - Px(15 * sy()));
                lowerBelow(34 + 2 * s, 20 * sy());
            }
            {
                ResImage* p = img(68 + 2 * s - 2);
                ResImage* u = img(68 + 2 * s);
                u->move(p->x() + p->width(), p->y());
                lowerBelow(68 + 2 * s, 16 * sy());
                u->raise();
                img(69 + 2 * s)->lower();
            }
            {
                ResImage* p = img(102 + 2 * s - 2);
                img(102 + 2 * s)->move(p->x() + Px(4 * sx()), p->y() + Px(15 * sy()));
                lowerBelow(102 + 2 * s, 20 * sy());
                img(103 + 2 * s)->raise();
                img(102 + 2 * s)->raise();
            }
        }
        img(0)->raise();
        img(2)->raise();
        for (int i = 0; i <= 16; ++i) {
            img(67 - 2 * i)->raise();
            img(66 - 2 * i)->raise();
        }
        img(69)->lower();
        img(71)->lower();
    }

    static const int kHand[4][2] = {{19, 564}, {163, 192}, {842, 122}, {942, 560}};
    static const int kOut[4][2] = {{358, 438}, {287, 238}, {635, 238}, {758, 438}};
    for (int k = 0; k <= 3; ++k) {
        custom[k].HandX = static_cast<int16_t>(RoundEven(kHand[k][0] * sx()));
        custom[k].HandY = static_cast<int16_t>(RoundEven(kHand[k][1] * sy()));
    }
    for (int k = 0; k <= 3; ++k) {
        SeatRec& c = custom[k];
        c.OutX = static_cast<int16_t>(RoundEven(kOut[k][0] * sx()));
        c.OutY = static_cast<int16_t>(RoundEven(kOut[k][1] * sy()));
        c.OutX0 = c.OutX;
        c.OutY0 = c.OutY;
    }

    f.lblDifen->setText(QStringLiteral("1"));
    f.lblDifen->hide();
    f.imgsezi[0]->hide();
    f.imgsezi[1]->hide();
    f.imgBeishu->hide();
    for (int i = 0; i <= 2; ++i)
        f.lbfont[i]->hide();
    if (WealthRate == 0) {
        f.lbwealth->setText(QStringLiteral("1"));
        f.lbwealth->hide();
        f.Imgwealth->hide();
    }
    PropHandEndA = 0;
    PropShowState = 0;
    PropScorePending = 0;
    PropNextShown = 0;
    ChestPending = 0;
    f.Bank->show();
    f.Bank->raise();
}

void ShowWall() {
    try {
        MainForm& f = F();
        PlayEffect(4);
        static const int kStack0[8] = {0, 1, 34, 35, 68, 69, 102, 103};
        for (int n : kStack0) {
            SetMJImage(n, 36 * (n / 34) + kBackWall);
            f.MJ_Image[n]->show();
        }
        for (int s = 1; s <= 16; ++s) {
            for (int n : kStack0) {
                ResImage* im = f.MJ_Image[n + 2 * s];
                im->copyPictureFrom(*f.MJ_Image[n]);
                im->show();
            }
            WaitSec(0.01f);
        }
        for (int n = 0; n <= 135; ++n)
            f.MJ_Image[n]->setEnabled(true);
        Api::SendToHall(0x467);
        for (int i = 0; i < 16; ++i) {
            DiscardImg[i] = 0;
            DiscardImg2[i] = 0;
            DiscardFlag[i] = 0;
        }
        DiscardCount = 0;
        for (int16_t& k : KongSeatFlag)
            k = 0;
        GangNum = 0;
        KouUse = 0;
        KongTileCnt = 0;
        FinalCount = 0;
        for (int i = 0; i < 5; ++i) {
            KouWallCnt[i] = 0;
            KouWallPos[i] = 0;
        }
        KouWallNum = 0;
        for (int16_t& b : BuGangSlot)
            b = 0;
    } catch (...) {
        RestoreHallAndEnd();
    }
}

void ThrowDice(int dealer, int16_t (&dice)[4]) {
    MainForm& f = F();
    // A face outside one to six would index past the six faces: show the nearest face.
    auto face = [&](int v) { return f.SZ_Image[std::clamp(v, 1, 6) - 1]; };
    auto roll = [&](int a, int b) {
        const int n = static_cast<int>(Rnd() * 5) + 20;
        for (int fr = 0; fr <= n; ++fr) {
            f.Sai_Image[0]->copyPictureFrom(*f.SZ_Image[static_cast<int>(Rnd() * 10) + 6]);
            f.Sai_Image[1]->copyPictureFrom(*f.SZ_Image[static_cast<int>(Rnd() * 10) + 6]);
            if (fr == n) {
                f.Sai_Image[0]->copyPictureFrom(*face(dice[a]));
                f.Sai_Image[1]->copyPictureFrom(*face(dice[b]));
            }
            WaitSec(0.002f);
        }
    };
    PlayEffect(5);
    for (int j = 0; j <= 1; ++j)
        if (dice[j] == 0) dice[j] = 1;
    Move(f.Sai_Image[0], 400 * sx(), 344 * sy());
    Move(f.Sai_Image[1], 560 * sx(), 344 * sy());
    f.Sai_Image[0]->show();
    f.Sai_Image[1]->show();
    f.Sai_Image[0]->raise();
    f.Sai_Image[1]->raise();
    SeedFromClock();
    roll(0, 1);
    SleepSec(0.6f);
    f.Sai_Image[0]->hide();
    f.Sai_Image[1]->hide();
    if (dealer < 4) {
        SleepSec(0.6f);
        PlayEffect(5);
        f.Sai_Image[0]->show();
        f.Sai_Image[1]->show();
        for (int j = 2; j <= 3; ++j)
            if (dice[j] == 0) dice[j] = 1;
        roll(2, 3);
        SleepSec(0.6f);
        f.Sai_Image[0]->hide();
        f.Sai_Image[1]->hide();
    }
}

int16_t ShowSeatLots(int16_t seatIdx) {
    MainForm& f = F();
    PlayEffect(3);
    // The reveal can come before the first new hand has set the tile sizes; unsized tiles would not show.
    if (mjWidth[0] <= 0 || mjHeight[0] <= 0) BaseTileSizes();
    const double x0 = f.Pic1->width() / 2.0 - 2.0 * mjWidth[0];
    const int y0 = RoundEven(f.Pic1->height() / 2.0 - mjHeight[0]);
    for (int i = 0; i <= 3; ++i) {
        ResImage* im = f.MJ_Image[i];
        im->resize(mjWidth[0], mjHeight[0]);
        im->move(Px(i * mjWidth[0] + x0), y0);
        SetMJImage(i, kBackStanding);
        im->show();
        im->raise();
    }
    SleepSec(0.5f);
    SeedFromClock();
    const int k = static_cast<int>(Rnd() * 4);
    if (seatIdx >= 0 && seatIdx <= 3) SetMJImage(k, 147 - seatIdx);
    SleepSec(0.5f);
    for (int i = 0; i <= 3; ++i)
        f.MJ_Image[i]->hide();
    return 0;
}

void ShowZhiNan() {
    if (custom[0].seat == 0) custom[0].seat = 1;
    const int i = SeatIdx(custom[0].seat);
    if (i < 0 || i > 3) return;
    if (!F().ZhiNan) return;
    Image_Resource::LoadResPicture(ResZhiNan[static_cast<size_t>(i)], F().ZhiNan);
}

void PlaceOwnClock() {
    MainForm& f = F();
    if (!f.Time_Img || !f.Imgwealth) return;
    f.Time_Img->move(f.Imgwealth->x(), f.Imgwealth->y() + Px(200 * sy()));
    if (f.Number) f.Number->move(f.Time_Img->x() + Px(48 * sx()), f.Time_Img->y() + Px(5 * sy()));
}

} // namespace NewGame
