#include "dispatch/KouPaiArms.h"

#include "claims/KouPai.h"
#include "claims/Reveal.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/Clock.h"
#include "table/Image_Resource.h"
#include "table/Mod_Resource.h"
#include "table/Mod_Sound.h"
#include "table/SeatRec.h"

#include <QLabel>

namespace {

bool SingleSeatBit(int b) {
    return b == 1 || b == 2 || b == 4 || b == 8;
}

void Raise(QWidget* w) {
    if (w) w->raise();
}

// The seat's koupai bubble beside it, every other bubble away.
void ShowKouBubble(int rel) {
    MainForm& f = MainForm::instance();
    const int b = rel - 1;
    if (f.tsSpeak.Has(b))
        Image_Resource::LoadResPicture(ResReadyBubble[static_cast<size_t>(b)], f.tsSpeak[b]);
    if (f.Speak.Has(b)) f.Speak[b]->hide();
    if (f.tsSpeak.Has(b)) {
        f.tsSpeak[b]->raise();
        f.tsSpeak[b]->show();
    }
    BubbleOn = -1;
    BubbleTicks = 0;
    BubbleSeat = static_cast<int16_t>(b);
    for (int j = 1; j <= 3; ++j) {
        if (j == rel) continue;
        if (f.Speak.Has(j - 1)) f.Speak[j - 1]->hide();
        if (f.tsSpeak.Has(j - 1)) f.tsSpeak[j - 1]->hide();
    }
}

// The offer to the local player: both buttons and, for a seated player, the answer's countdown.
void ShowOffer() {
    MainForm& f = MainForm::instance();
    for (int i = 0; i <= 1; ++i)
        if (f.imgKoupai.Has(i)) {
            f.imgKoupai[i]->show();
            f.imgKoupai[i]->raise();
        }
    Raise(f.ImgJadeExch);
    if (WatchMode == 0) {
        HandEndOn = true;
        HandEndStamp = static_cast<float>(Clock::SecondsOfDay());
        TimeLeft = BossKey ? 1 : 5;
        if (f.Number) {
            f.Number->setText(QString::number(TimeLeft));
            QPalette p = f.Number->palette();
            p.setColor(QPalette::WindowText, QColor(0x00FF00));
            f.Number->setPalette(p);
            f.Number->show();
        }
        if (f.Time_Img) f.Time_Img->show();
        Raise(f.Time_Img);
        Raise(f.Number);
    }
    KouOffered = -1;
}

} // namespace

// Command 8, koupai. Reads: byte 6 the seat bit; byte 15 (Value 3) 1 = that seat covered tiles,
// 2 = an offer to the local seat, anything else no announcement.
void OnKouPai(MsgHead& info) {
    info.seat &= 15;
    if (!SingleSeatBit(info.seat)) return;
    for (int16_t& k : KongCount)
        k = 0;
    const int rel = RelSeat(info.seat);
    const int16_t what = info.Value[3];
    if (what == 1 && SoundOn) {
        const QString file = Mod_Resource::VoiceFile(rel, QStringLiteral("04.wav"));
        if (!file.isEmpty()) Mod_Sound::PlaySound(file, 0, 0);
    }
    if (rel != 0 && what == 1) {
        ++KouPaiCount[rel];
        KouPai(rel, KouPaiCount[rel]);
        ShowKouBubble(rel);
    }
    if (rel == 0 && what == 2) ShowOffer();
    MainForm& f = MainForm::instance();
    Raise(f.bt_prizesort);
    Raise(f.ImgJadeExch);
}

// Command 15, covered tiles of a seat. Reads: byte 6 the seat bit; bytes 8..15 (Value 0..3, signed)
// the tiles for the reveal; bytes 16..20 up to five tile codes of the wall marks (0 none), kept from the
// first frame of the hand that carries one.
void OnKouShow(MsgHead& info) {
    info.seat &= 15;
    if (!SingleSeatBit(info.seat) || !KouShowFits(info.Value, KouPaiCount[RelSeat(info.seat)] > 0)) return;
    Operate::ShowKouPai(info.seat, info.Value);
    if (KouWallNum != 0) return;
    KouWallNum = 0;
    for (int i = 0; i <= 4; ++i) {
        KouWallCnt[i] = Msg[static_cast<size_t>(16 + i)];
        if (KouWallCnt[i] != 0) ++KouWallNum;
    }
    const int t = ((WallTail % 136) + 136) % 136;
    KouWallPos[0] = static_cast<int16_t>(t);
    KouWallPos[1] = static_cast<int16_t>(t % 2 == 0 ? (t + 1) % 136 : (t - 3 + 136) % 136);
    for (int i = 2; i < KouWallNum && i <= 4; ++i)
        KouWallPos[i] = static_cast<int16_t>((((WallHead + i - 2) % 136) + 136) % 136);
}
