/*
 * Turns chat input into messages and opens, places and hides the chat windows. The typed line and
 * the quick phrase take the same path: a MsgHead from chatHead, the whisper target in Value[1],
 * the finished line in ChatText, then Bianma. Both clear WhisperPrefix only after Said has built
 * the line from it. BossKey asks whether a window exists before touching it, so that hiding does
 * not create one.
 */
#include "chat/ChatSend.h"

#include "chat/ChatState.h"
#include "chat/Popup.h"
#include "chat/SideWindows.h"
#include "chat/frmBiaoqing.h"
#include "claims/Score.h"
#include "dispatch/UserDetail.h"
#include "link/Api.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "link/frmExit.h"
#include "rewards/Mod_Prop.h"
#include "table/SeatRec.h"

#include <QListWidget>

namespace {

MsgHead chatHead() {
    MsgHead h;
    h.cmd = 19;
    h.seat = custom[0].seat;
    return h;
}

// The chat box's line with its checks: the 800 ms limit, the empty box, the whisper prefix.
void sendBoxLine() {
    if (!MainForm::exists()) return;
    MainForm& f = MainForm::instance();
    if (!f.Chat) return;
    if (!ChatMaySend) {
        if (f.Chat->text().isEmpty()) return;
        Talk& log = Talk::instance();
        log.Text1->addItem(QStringLiteral("（发送消息太快！）"));
        f.Chat->clear();
        log.ScrollToEnd();
        return;
    }
    // Taken before the text is looked at, so an empty Enter starts the limit as well.
    ChatMaySend = 0;
    f.TimerChat.setEnabled(true);
    MsgHead h = chatHead();
    // Copied before the clear, which empties the box even when the line is then refused.
    const QString text = f.Chat->text();
    f.Chat->clear();
    if (text.isEmpty() || TrimSpaces(text) == TrimSpaces(WhisperPrefix)) return;
    // A whisper only when the line still starts with its prefix; exactly the prefix is dropped.
    const bool whisper = !WhisperPrefix.isEmpty() && text.startsWith(WhisperPrefix);
    if (whisper) h.Value[1] = WhisperSeat;
    ChatText = ChatSend::Said(whisper ? text.mid(WhisperPrefix.size()) : text, whisper);
    WhisperPrefix.clear();
    Bianma(h);
}

} // namespace

namespace ChatSend {

// mid(1) drops the leading 你 of the armed prefix: for user N and the prefix "你对X说: " the body "hi"
// gives "N对X说: hi". A whisper therefore needs WhisperPrefix still set at the call.
QString Said(const QString& body, bool whisper) {
    const QString& me = Detail[0].username;
    return whisper ? me + WhisperPrefix.mid(1) + body : me + QStringLiteral("说道: ") + body;
}

void SendTypedLine() {
    if (WatchMode) return;
    sendBoxLine();
}

void SendPhrase(int list, int row, const QString& phrase) {
    MsgHead h = chatHead();
    h.Value[0] = static_cast<int16_t>(list);
    h.Value[2] = list == 2 ? 97 : 0;
    // Rows go out counted from 1: row 0 is sent as 1.
    h.Value[3] = static_cast<int16_t>(row + 1);
    MainForm* f = MainForm::exists() ? &MainForm::instance() : nullptr;
    const QString box = f && f->Chat ? f->Chat->text() : QString();
    // Here the prefix may stand anywhere in the box; the box's own text is cleared below, not
    // sent.
    const bool whisper = !WhisperPrefix.isEmpty() && box.contains(WhisperPrefix);
    if (whisper) h.Value[1] = WhisperSeat;
    ChatText = Said(phrase, whisper);
    if (f && f->Chat) f->Chat->clear();
    WhisperPrefix.clear();
    Bianma(h);
}

void BossKey(bool closeCard) {
    if (!MainForm::exists()) return;
    MainForm& f = MainForm::instance();
    f.BossKeyHide();
    if (closeCard)
        Popup::CloseIfLoaded(QStringLiteral("Information"));
    else
        Popup::HideIfLoaded(QStringLiteral("Information"));
    if (Talk::exists()) Talk::instance().hide();
    if (closeCard && huifu::exists()) huifu::instance().hide();
    if (VosSet::exists()) VosSet::instance().hide();
    if (frmExit::Loaded()) {
        if (closeCard)
            frmExit::Unload();
        else
            frmExit::instance().hide();
    }
    if (Hero::exists()) Hero::instance().hide();
    if (Score::exists()) Score::instance().hide();
    if (rule::exists()) rule::instance().hide();
    if (frmBiaoqing::exists()) frmBiaoqing::instance().hide();
    TurnTime = 0;
    // The chat box passes F1 on in Chat_KeyDown before it calls with closeCard unset, so only the
    // other path does it here.
    if (closeCard && Prop_GameDllState > 0 && PropDllObj) PropDllObj->SetKeyDown(112);
    f.showMinimized();
    MinimizeHall();
}

void PlaceTalk() {
    Talk& t = Talk::instance();
    t.move(Popup::LowerTable({0.3, 0.66}, {0.22, 0.6}, ScaleY, t.pos()));
}

void ToolbarSend() {
    // The chat box's checks, but a spectator may chat from the button, where Enter sends nothing.
    if (LoggedIn) sendBoxLine();
}

void ToolbarChatLog(bool hidePhrases) {
    Talk& t = Talk::instance();
    if (!t.isHidden()) {
        t.hide();
        return;
    }
    // Changing a window flag hides a widget in Qt, so this comes before show().
    t.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    PlaceTalk();
    if (hidePhrases && huifu::exists()) huifu::instance().hide();
    t.show();
    t.raise();
}

void ToolbarSettings() {
    VosSet& v = VosSet::instance();
    v.Refresh();
    const QPoint o = Popup::TableOrigin();
    const MainForm& f = MainForm::instance();
    const QSize area = f.Pic1 ? f.Pic1->size() : f.size();
    // A 200 by 100 window starts 220 pixels left of and 135 above the area's lower right corner,
    // leaving gaps of 20 and 35.
    v.move(o.x() + area.width() - static_cast<int>(1.1 * v.width()),
           o.y() + area.height() - static_cast<int>(1.35 * v.height()));
    v.show();
    v.raise();
}

void ToolbarRules() {
    rule& r = rule::instance();
    r.show();
    const MainForm& f = MainForm::instance();
    r.move(f.x() + (f.width() - r.width()) / 2, f.y() + (f.height() - r.height()) / 2);
    r.raise();
}

} // namespace ChatSend
