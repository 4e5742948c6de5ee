#include "link/ChatRecv.h"
#include "platform/Gbk.h"

#include "chat/ChatState.h"
#include "chat/FiltChat.h"
#include "chat/Mod_SpeakBox.h"
#include "chat/SideWindows.h"
#include "dispatch/UserDetail.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "match/Mod_Match.h"
#include "platform/Process.h"
#include "rewards/Mod_Prop.h"
#include "table/Image_Resource.h"
#include "table/Mod_Resource.h"
#include "table/Mod_Sound.h"
#include "table/SeatRec.h"

#include <QListWidget>
#include <QStringDecoder>

namespace {

const QString kSaid = QStringLiteral("说道: ");
const QString kSystem = QStringLiteral("系统提示");

bool propsMarker() {
    const uint32_t v = static_cast<uint32_t>(Msg[236]) << 24 | static_cast<uint32_t>(Msg[237]) << 16 |
                       static_cast<uint32_t>(Msg[238]) << 8 | Msg[239];
    return v == 272 || v == 260;
}

// Bytes 16 to 215 as code page 936 text, up to the first NUL character.
QString frameText() {
    QByteArray bytes;
    for (int i = 16; i <= 215;) {
        const uint8_t b = Msg[static_cast<size_t>(i)];
        if (b == 0) break;
        if (b < 0x80) {
            bytes.append(static_cast<char>(b));
            ++i;
        } else {
            const uint8_t t = Msg[static_cast<size_t>(i + 1)];
            if (t == 0) break;
            bytes.append(static_cast<char>(b));
            bytes.append(static_cast<char>(t));
            i += 2;
        }
    }
    return Gbk::Decode(bytes);
}

QString senderName() {
    QString name;
    for (int i = 217; i <= 232 && Msg[static_cast<size_t>(i)] != 0; ++i)
        name.append(QChar(Msg[static_cast<size_t>(i)]));
    return name;
}

bool windowNormal(const MainForm& f) {
    return !(f.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
}

// The voice of a quick phrase in seat s's own channel.
void phraseVoice(int s, int list, int number) {
    const QString suffix = (list == 1 ? QStringLiteral("0010") : QStringLiteral("0020")) +
                           QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')) + QStringLiteral(".wav");
    const QString file = Mod_Resource::VoiceFile(s, suffix);
    if (!file.isEmpty()) Mod_Sound::PlaySeatSound(file, s);
}

void showBubble(MainForm& f, int seat, const QString& phrase, int list, int number) {
    Mod_SpeakBox::InitSpeakBox(static_cast<int16_t>(seat));
    if (f.Chat) f.Chat->setFocus();
    if (frmSpeakBox* box = Mod_SpeakBox::Find(QStringLiteral("speak") + QString::number(seat))) {
        box->showMe(static_cast<int16_t>(seat), phrase, 210, 8, 4, 2000);
        box->show();
    }
    if (SoundOn) phraseVoice(seat, list, number);
}

QString phraseOf(int list, int number) {
    const huifu& h = huifu::instance();
    QListWidget* l = list == 1 ? h.List1 : h.List2;
    const int row = number - 1;
    if (!l || row < 0 || row >= l->count()) return QString();
    return l->item(row)->text();
}

// A player's line is shown under the name of the frame's seat: a line that does not begin with that name
// (before "说道: ", "对" or "&") has the name it writes replaced, or, naming nobody, gets the seat's name in
// front, so nobody speaks as another player or as a system notice.
QString underSendersName(const QString& text, int seat) {
    if (seat < 0 || seat > 3) return text;
    const QString& name = Detail[seat].username;
    if (name.isEmpty()) return text;
    for (const QString& sep : {kSaid, QStringLiteral("对"), QStringLiteral("&")})
        if (text.startsWith(name + sep)) return text;
    qsizetype at = text.indexOf(kSaid);
    if (at < 0) at = text.indexOf(QLatin1Char('&'));
    if (at < 0) return name + kSaid + text;
    return name + text.mid(at);
}

// Frames of a seated player carry exactly one seat bit; the server's own lines carry none.
bool playerFrame(bool seated) {
    const uint8_t bit = Msg[6] & 15;
    return seated && (bit == 1 || bit == 2 || bit == 4 || bit == 8);
}

void chatLine(QString text, int seat, bool seated) {
    if (playerFrame(seated)) text = underSendersName(text, seat);
    const QString& me = Detail[0].username;
    if (!text.startsWith(kSystem) && !me.isEmpty()) {
        const qsizetype at = text.indexOf(me);
        if (at >= 0) text.replace(at, me.size(), QStringLiteral("你"));
    }
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp >= 0) {
        QString name = text.left(amp);
        if (name == me) name = QStringLiteral("你");
        text = name + text.mid(amp + 1);
    }
    text = FiltChat::FiltChat(text);
    Talk::instance().AddLine(text, 46);
    ChatRecv::ShowOnSystemLines(text.left(45));
    if (seat > 0) ChatBlinkCount = 8;
}

void emoticon(MainForm& f, int showAt, bool own, int seat) {
    if (own) Mod_Match::ShowSysMsg(QStringLiteral("您使用动态表情，消耗50金币!"));
    const int n = Rinfo.Value[3];
    if (n < 1 || n > 18) return;
    if (f.ucAni_BBQS.Has(showAt)) {
        ucAniGIF* a = f.ucAni_BBQS[showAt];
        Image_Resource::LoadResPicture(667 + n, QStringLiteral("GIF"), a);
        a->raise();
        a->show();
        DBQS_flag = -1;
        DBQS_Num = 0;
    }
    if (seat > 0) ChatBlinkCount = 8;
}

void handle() {
    if (propsMarker()) {
        if (Prop_GameDllState > 0 && PropDllObj) PropDllObj->Rec_MSG(Msg);
        return;
    }
    MainForm& f = MainForm::instance();
    const QString text = frameText();
    const int seat = (SeatIdx(custom[0].seat) + 4 - SeatIdx(Rinfo.seat)) % 4;
    Rinfo.seat = static_cast<uint8_t>(seat);
    const QString sendname = senderName();
    int tmpsendindex = 0;
    bool nameMatched = false;
    for (int j = 0; j < 4; ++j) {
        if (custom[j].name == sendname) {
            tmpsendindex = j;
            nameMatched = true;
            break;
        }
    }
    const bool seated = custom[0].seat != 0;
    const int kind = Rinfo.Value[0];
    const int number = Rinfo.Value[3];

    if (!seated && seat != 0) return chatLine(text, seat, seated);
    if (kind == 1 || kind == 2) {
        const QString phrase = phraseOf(kind, number);
        // While seated the seat bit names the sender's seat; before that only the name can.
        const int at = seated ? seat : tmpsendindex;
        if (!phrase.isEmpty() && windowNormal(f) && (!seated || sbox_flag))
            showBubble(f, at, phrase, kind, number);
        return chatLine(text, seat, seated);
    }
    if (kind == 3) {
        // The gold notice is the sender's own: only for the local seat.
        if (seated) return emoticon(f, seat, seat == 0, seat);
        const bool own = nameMatched && tmpsendindex == 0;
        return emoticon(f, nameMatched && tmpsendindex >= 1 ? tmpsendindex : -1, own, seat);
    }
    chatLine(text, seat, seated);
}

} // namespace

namespace ChatRecv {

void OnChatFrame() {
    // A fault ends the handling of this frame only; the frame is consumed whole either way.
    try {
        handle();
    } catch (const Process::Ended&) {
        throw;
    } catch (...) {
    }
}

void ShowOnSystemLines(const QString& text) {
    if (!MainForm::exists()) return;
    MainForm& f = MainForm::instance();
    if (!f.Sysmsg.Has(0) || !f.Sysmsg.Has(1)) return;
    QListWidget* l0 = f.Sysmsg[0];
    QListWidget* l1 = f.Sysmsg[1];
    if (l1->count() > 0) {
        const QString up = l1->item(0)->text();
        l0->clear();
        l0->addItem(up);
        l1->clear();
        l1->addItem(text);
    } else if (l0->count() > 0) {
        l1->clear();
        l1->addItem(text);
    } else {
        l0->clear();
        l0->addItem(text);
    }
}

} // namespace ChatRecv
