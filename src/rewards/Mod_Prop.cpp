/*
 * Loads an optional plug-in library, guards the calls into it and plays the chest round and prize
 * caption that follow a hand. InitGameDll loads and starts the plug-in and builds the chest
 * pictures; PlayBaoXiang opens a round, which ends through a click or ChestCountdown in
 * Prop_OpenBao. That flies the chosen chests and sets up the amounts that Prop_ShowBaoGold counts
 * up step by step. The flights run the event loop while they wait, so a shut-down can happen in
 * the middle of a routine; g_shutdowns and QPointer let the waiting code notice. Prop_GameDllState
 * decides which of these paths are open.
 */
#include "rewards/Mod_Prop.h"

#include "chat/SideWindows.h"
#include "claims/CheckedCtl.h"
#include "claims/FanLines.h"
#include "claims/Operate.h"
#include "claims/Score.h"
#include "dispatch/UserDetail.h"
#include "link/ChatRecv.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "platform/Timer.h"
#include "table/NewGame.h"
#include "table/Operate.h"
#include "table/SeatRec.h"
#include "ui/table/TableWindows.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <random>

PropDll* PropDllObj = nullptr;
// 0 means not running and free to try, -1 off, 1 running without chests, 2 running with chests.
// Tests for a usable plug-in ask for more than 0, chest clicks for exactly 2.
int16_t Prop_GameDllState = 0;
int16_t PropSendOn = 0;
int16_t PropScoreReady = 0;
int16_t ChestPending = 0;
int16_t ChestRoundOn = 0;
int16_t ChestTicks = 0;
int16_t ChestSecondsLeft = 0;
int16_t ChestPicked = 0;
QStringList PropScoreLines;
QString ChestLabels[4];
int16_t PropResetPending = 0;
int16_t TipOn = 0, TipTick = 0, TipRepeat = 0;
int16_t FlyOn = 0, FlyStep = 0, FlyStepMax = 0;
// The chest picture chosen for each seat, as an index into ImgProp; -1 means that seat opens none.
int16_t Prop_BaoChs[4] = {-1, -1, -1, -1};
PropChestInfo PropChest;
// QPointer, because the pictures have a parent widget and vanish with it.
std::vector<QPointer<QLabel>> ImgProp;
QString PropPluginPath;

namespace {

// Three groups of five, enough for the three other seats to have a group each.
constexpr int kChestImages = 15;
const QString kGold = QStringLiteral("金币");
const QString kCrLf = QStringLiteral("\r\n");

std::mt19937 g_chestRng;
QLibrary* g_propLib = nullptr;

// Statics of the prize caption, kept between its steps.
float GoldStep[4] = {};
double GoldShown[4] = {};
int16_t LabelMax = 0;
int16_t AmountDigits = 0;

// A chest image; only the local player's enabled chests take clicks.
class ChestImage : public QLabel {
  public:
    ChestImage(int16_t index, QWidget* parent) : QLabel(parent), index_(index) {
        setTextFormat(Qt::PlainText);
        setScaledContents(true);
    }

  protected:
    // Drawn by hand: a disabled label would grey the picture, and the chests are disabled while they fly.
    void paintEvent(QPaintEvent*) override {
        const QPixmap p = pixmap();
        if (p.isNull()) return;
        QPainter painter(this);
        painter.drawPixmap(rect(), p);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && isEnabled()) Mod_Prop::ImgProp_Click(index_);
    }

  private:
    int16_t index_;
};

// Reading past the end gives zero. The sizes and positions come from the plug-in, so a short list
// must not be indexed directly.
template <class T> T at(const std::vector<T>& v, size_t i) {
    return i < v.size() ? v[i] : T{};
}

QLabel* img(int index) {
    return index >= 0 && index < static_cast<int>(ImgProp.size()) ? ImgProp[static_cast<size_t>(index)]
                                                                  : nullptr;
}

QLabel* lbProp() {
    return MainForm::exists() ? MainForm::instance().LbProp : nullptr;
}

double score(int seat) {
    return at(PropScore, static_cast<size_t>(seat));
}

void setColour(QLabel* l, uint32_t bgr) {
    QPalette pal = l->palette();
    // The colour holds red in the low byte: 0xFF is red and 0xFFFF yellow.
    pal.setColor(QPalette::WindowText, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    l->setPalette(pal);
}

void showFront(QWidget* w) {
    w->show();
    w->raise();
}

void hideImage(QLabel* l) {
    if (!l) return;
    l->hide();
    // Disabled as well as hidden, since isEnabled() is what ImgProp_Click tests before it accepts
    // a chest.
    l->setEnabled(false);
}

// Empty or undecodable bytes give a null pixmap, for which ChestImage draws nothing.
QPixmap picture(const QByteArray& bytes) {
    QPixmap p;
    if (!bytes.isEmpty()) p.loadFromData(bytes);
    return p;
}

QString amountText(double v) {
    return AmountText(v);
}

void chatLine(const QString& text) {
    Talk::instance().AddLine(text, 44);
}

// The plug-in's settlement after the score info: the sheet of a hand without winner or the ordinary one.
void settle() {
    if (ChestPending)
        Mod_Prop::Prop_ShowHero();
    else
        Operate::ShowScoreSheet();
}

void putCaption(const QString& text) {
    if (QLabel* lb = lbProp()) {
        lb->setText(text);
        lb->raise();
    }
}

void releaseComponent() {
    // The object belongs to the library; only the reference is dropped. The library stays mapped, as
    // code of it may still be on the stack.
    PropDllObj = nullptr;
}

// Shut-downs so far: a routine that waited finds out whether the plug-in was shut down meanwhile.
int g_shutdowns = 0;

// The chest pictures go through the event loop: a flight or a click of one may still be on the stack.
void retireChestImages() {
    for (const QPointer<QLabel>& l : ImgProp) {
        if (!l) continue;
        l->hide();
        // The old pictures live on until the event loop deletes them; without a name they cannot
        // be mistaken for new ones that are given the same names.
        l->setObjectName(QString());
        l->deleteLater();
    }
    ImgProp.clear();
}

// Membership in ImgProp is the test, not a non-null pointer: a retired picture still exists until
// its deferred deletion runs.
bool isChestImage(QLabel* l) {
    return l && std::find(ImgProp.begin(), ImgProp.end(), l) != ImgProp.end();
}

// A call into the plug-in that threw: the plug-in is off for the rest of the run. What it left on the
// table (a chest round, a settlement waiting for its scores) goes on without it.
void pluginFaulted() {
    // Set before Prop_FaultSettled, which does nothing while the state is 0 or more.
    Prop_GameDllState = -1;
    Mod_Prop::Prop_FaultSettled();
    TipOn = 0;
    // A chest round or flight still under way keeps its caption; Prop_ClearFaulted can remove it
    // later.
    if (QLabel* lb = lbProp(); lb && !FlyOn && !ChestRoundOn) {
        lb->setText(QString());
        lb->hide();
    }
}

// What the client holds as the plug-in: every call goes through here, and a call that throws is that
// call failing (its fallback answer) and releases the plug-in.
class GuardedPropDll final : public PropDll {
  public:
    void Wrap(PropDll* inner) {
        // Takes a newly created object and forgets an earlier fault, so the single guard can be
        // reused for another load.
        inner_ = inner;
        faulted_ = false;
    }
    bool Faulted() const { return faulted_; }

    bool Initdll(QString& user, QString& ticket, const QString& mode, quintptr window, const QString& name,
                 int16_t& screenMode, int16_t& arg15) override {
        return call(false, [&](PropDll& p) {
            return p.Initdll(user, ticket, mode, window, name, screenMode, arg15);
        });
    }
    bool GetBaoInfo(PropChestInfo& info) override {
        return call(false, [&](PropDll& p) { return p.GetBaoInfo(info); });
    }
    void Rec_MSG(Frame& frame) override {
        run([&](PropDll& p) { p.Rec_MSG(frame); });
    }
    double CheckSendBuff() override {
        return call(0.0, [&](PropDll& p) { return p.CheckSendBuff(); });
    }
    void GetSendBuff(QByteArray& picture, QString& text, std::vector<uint8_t>& frame, int& kind,
                     std::vector<int32_t>& rect, std::vector<int32_t>& fmt) override {
        run([&](PropDll& p) { p.GetSendBuff(picture, text, frame, kind, rect, fmt); });
        if (faulted_) kind = -1; // half-filled outputs are not an item
    }
    int GetScoreInfo(QStringList& names, std::vector<double>& scores, QStringList& prizes) override {
        return call(0, [&](PropDll& p) { return p.GetScoreInfo(names, scores, prizes); });
    }
    void InitShowNext(bool show) override {
        run([&](PropDll& p) { p.InitShowNext(show); });
    }
    void rec_state(int what, bool on) override {
        run([&](PropDll& p) { p.rec_state(what, on); });
    }
    void SetKeyDown(int keyCode) override {
        run([&](PropDll& p) { p.SetKeyDown(keyCode); });
    }
    void FixBuffPos() override {
        run([&](PropDll& p) { p.FixBuffPos(); });
    }
    void UpdataMyProp(bool on) override {
        run([&](PropDll& p) { p.UpdataMyProp(on); });
    }
    void InitExit(int flag) override {
        run([&](PropDll& p) { p.InitExit(flag); });
    }
    bool ClearUser(int16_t seat) override {
        return call(false, [&](PropDll& p) { return p.ClearUser(seat); });
    }
    void InitShowEnd() override {
        run([&](PropDll& p) { p.InitShowEnd(); });
    }
    bool SetUserinfo(const QString& username, const QString& name, int seatBit, int16_t seat, bool member,
                     uint8_t sex, const QString& rank, const QString& face) override {
        return call(false, [&](PropDll& p) {
            return p.SetUserinfo(username, name, seatBit, seat, member, sex, rank, face);
        });
    }
    void rec_state(int what, bool on, int16_t seat) override {
        run([&](PropDll& p) { p.rec_state(what, on, seat); });
    }
    void setbankstate(int16_t state) override {
        run([&](PropDll& p) { p.setbankstate(state); });
    }
    void ShowGif(int16_t kind, bool show) override {
        run([&](PropDll& p) { p.ShowGif(kind, show); });
    }
    bool ShowQvVideo(int16_t seat, bool show, int16_t mode) override {
        return call(false, [&](PropDll& p) { return p.ShowQvVideo(seat, show, mode); });
    }
    void Ainit(const QString& file) override {
        run([&](PropDll& p) { p.Ainit(file); });
    }

  private:
    // Runs one call on the wrapped object and returns its answer, or the fallback when nothing is
    // wrapped or the call throws. A throw switches the plug-in off through pluginFaulted and drops
    // PropDllObj later, from the event loop.
    template <class R, class F> R call(R fallback, F&& f) {
        if (!inner_) return fallback;
        try {
            return f(*inner_);
        } catch (const Process::Ended&) {
            throw; // the client ending (a test's hook) is not the plug-in's fault
        } catch (...) {
            // Cleared before pluginFaulted runs, so that a call made from there gets the fallback
            // instead of entering the failed object again.
            inner_ = nullptr;
            faulted_ = true;
            pluginFaulted();
            // The routine that called may call again before it returns (this answers those with the
            // fallback); once it is done the client holds no plug-in at all.
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app,
                    [this] {
                        // Checked again when the event runs, because Wrap may have installed a new
                        // object by then; that one must stay.
                        if (PropDllObj == this && faulted_) PropDllObj = nullptr;
                    },
                    Qt::QueuedConnection);
            return fallback;
        }
    }
    template <class F> void run(F&& f) {
        // Calls without a result share the same guard by returning a dummy 0.
        call(0, [&](PropDll& p) {
            f(p);
            return 0;
        });
    }

    PropDll* inner_ = nullptr;
    bool faulted_ = false;
};

GuardedPropDll g_guard;

PropDll* loadLibrary() {
    const QString path = PropPluginPath.isEmpty()
                             ? QCoreApplication::applicationDirPath() + QStringLiteral("/plugin/PropDll")
                             : PropPluginPath;
    auto* lib = new QLibrary(path);
    auto version = reinterpret_cast<PropDllVersionFn>(lib->resolve("PropDllInterfaceVersion"));
    auto create = reinterpret_cast<PropDllCreateFn>(lib->resolve("CreatePropDll"));
    PropDll* obj = nullptr;
    // The version is compared before create() is called, since an object built for a different
    // interface would be used through the wrong virtual functions.
    if (version && create && version() == kPropDllVersion) obj = create();
    if (!obj) {
        lib->unload();
        delete lib;
        return nullptr;
    }
    // Kept loaded on success, because the object's code lives in the library.
    g_propLib = lib;
    g_guard.Wrap(obj);
    return &g_guard;
}

} // namespace

namespace Mod_Prop {

// Width of a text in half-width columns: one for a single-byte character and two for others, so
// "a金" counts 3. Callers multiply it by 14 to get pixels. The result is capped to fit int16_t.
int16_t Prop_LenB(const QString& text) {
    int n = 0;
    for (int i = 0; i < text.size(); ++i)
        n += isSingleByte(text.mid(i, 1)) ? 1 : 2;
    return static_cast<int16_t>(std::min(n, 32767));
}

QString PrizeText(int i, int seat) {
    // Four seats per kind, so kind 1 of seat 2 is entry 6. Kind 0 is the label in front of an
    // amount, kind 1 a list of prizes separated by "|". A missing entry reads as empty.
    const int idx = i * 4 + seat;
    return idx >= 0 && idx < PropPrizeText.size() ? PropPrizeText[idx] : QString();
}

int16_t ChestRandom() {
    std::uniform_real_distribution<double> d(0.0, 1.0);
    // A draw of 0.3 gives 1.2 and so chest 1. The result lies in 0 to 4, the positions within a
    // group of five.
    return static_cast<int16_t>(std::nearbyint(d(g_chestRng) * 4));
}

// Loads the plug-in if none is held, starts it and asks for its chest layout. False means that no
// plug-in runs for this table; the state then tells whether a later call may try again.
bool InitGameDll() {
    if (!MainForm::exists()) return false;
    MainForm& f = MainForm::instance();
    if (f.Bank) showFront(f.Bank);
    g_chestRng.seed(static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch()));
    for (QString& l : ChestLabels)
        l.clear();
    // An object still held from an earlier table is started again without loading the library a
    // second time.
    if (!PropDllObj && Prop_GameDllState == 0 && LoggedIn) PropDllObj = loadLibrary();
    // No registration step: a plug-in here is a library found by path, nothing to register.
    if (!PropDllObj) {
        Prop_GameDllState = -1;
        return false;
    }
    // Stays at off until Initdll and GetBaoInfo have answered, so code running meanwhile does not
    // take the plug-in for ready.
    Prop_GameDllState = -1;
    int16_t screenMode = ScaleY == 1.0f ? 1 : 2;
    int16_t arg15 = PropArg15;
    // Initdll takes both by reference; copies keep changes made by the plug-in out of the client's
    // own values.
    QString user = CmdLineUser, ticket = UserTicket;
    if (!PropDllObj->Initdll(user, ticket, QStringLiteral("DLL"), static_cast<quintptr>(f.winId()),
                             QStringLiteral("newqvp"), screenMode, arg15)) {
        PropSendOn = 0;
        // A plug-in that refused is tried again at the next table; one that threw stays off.
        Prop_GameDllState = PropDllObj == &g_guard && g_guard.Faulted() ? -1 : 0;
        releaseComponent();
        return false;
    }
    PropChest = PropChestInfo{};
    const bool chests = PropDllObj->GetBaoInfo(PropChest);
    // GetBaoInfo also answers false when the plug-in simply has no chests, so the fault has to be
    // asked for separately.
    if (PropDllObj == &g_guard && g_guard.Faulted()) {
        PropChest = PropChestInfo{};
        releaseComponent();
        return false;
    }
    Prop_GameDllState = chests ? 2 : 1;
    QWidget* parent = f.LbProp ? f.LbProp->parentWidget() : f.Pic1;
    // The pictures are about to be replaced, so a routine still waiting on the old ones has to see
    // a changed count and stop.
    ++g_shutdowns;
    retireChestImages();
    for (int i = 0; i < kChestImages; ++i) {
        auto* l = new ChestImage(static_cast<int16_t>(i), parent);
        l->setObjectName(QStringLiteral("ImgProp%1").arg(i));
        hideImage(l);
        ImgProp.push_back(l);
    }
    PropSendOn = -1;
    return true;
}

void Prop_Exit(int16_t flag) {
    // Nothing to shut down unless the plug-in is running, so a repeated call has no effect.
    if (Prop_GameDllState < 1) return;
    if (PropDllObj) PropDllObj->InitExit(flag);
    Prop_GameDllState = 0;
    PropSendOn = 0;
    if (MainForm::exists() && MainForm::instance().TimerProp)
        MainForm::instance().TimerProp->setEnabled(false);
    ChestRoundOn = 0;
    FlyOn = 0;
    // Ends a Prop_OpenBao that is waiting in a flight: it compares this count after the wait and
    // returns.
    ++g_shutdowns;
    retireChestImages();
    if (QLabel* lb = lbProp()) {
        lb->setText(QString());
        lb->hide();
    }
}

void Prop_SysMsg(QString& text) {
    // The chat gets the whole text. The caller's string is then cut to 45 characters for the
    // system lines, and the caller sees the cut version.
    chatLine(text);
    text = text.left(45);
    ChatRecv::ShowOnSystemLines(text);
}

// rect: width, height, left, top; fmt: tick length in ms, ticks to live, font size, colour, alignment.
void Prop_ShowTip(const QString& text, const std::vector<int32_t>& rect, const std::vector<int32_t>& fmt) {
    MainForm& f = MainForm::instance();
    if (!f.LbProp) return;
    QLabel& lb = *f.LbProp;
    lb.hide();
    if (rect.size() >= 4) lb.setGeometry(rect[2], rect[3], rect[0], rect[1]);
    // A size missing from fmt reads as 0 and keeps the current font; sizes above 200 are ignored
    // as well.
    if (at(fmt, 2) > 0 && at(fmt, 2) <= 200) {
        QFont font = lb.font();
        font.setPointSize(at(fmt, 2));
        lb.setFont(font);
    }
    setColour(&lb, static_cast<uint32_t>(at(fmt, 3)));
    lb.setAlignment(at(fmt, 4) == 1 ? Qt::AlignRight : at(fmt, 4) == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    lb.setText(text);
    showFront(&lb);
    // A tip without a lifetime stays until something else clears the label.
    if (at(fmt, 0) < 1 || at(fmt, 1) < 1 || !f.TimerProp) return;
    f.TimerProp->setInterval(at(fmt, 0));
    // An interval of 100 with 30 ticks gives a tip of about 3 seconds. The count is capped because
    // TipRepeat has 16 bits.
    TipRepeat = static_cast<int16_t>(std::min<int32_t>(at(fmt, 1), 32767));
    TipTick = 0;
    TipOn = -1;
    f.TimerProp->setEnabled(true);
}

// Waits while events go on being handled, so callers have to check afterwards that what they were
// using still exists.
void Prop_Delay(int16_t ms) {
    if (ms <= 0) return;
    Clock::WaitSec(ms / 1000.0);
}

// Opens the chest round of a hand, or goes straight to the settlement when no seat has a label or
// prize. The local player, seat 0, gets five clickable chests; if seat 0 has nothing, the winners
// among the others get a group each that takes no clicks.
void PlayBaoXiang() {
    QLabel* lb = lbProp();
    if (!lb) return;
    lb->setText(QString());
    for (int16_t& c : Prop_BaoChs)
        c = -1;
    // The lowest seat with something to show decides the kind of round; 0 means the local player
    // picks.
    int first = -1;
    for (int s = 0; s <= 3 && first < 0; ++s)
        if (!PrizeText(0, s).isEmpty() || !PrizeText(1, s).isEmpty()) first = s;
    if (first < 0) {
        settle();
        if (Prop_GameDllState > 0 && PropDllObj) PropDllObj->InitShowNext(false);
        return;
    }
    const QPixmap closed = picture(PropChest.closedPic);
    const int w = at(PropChest.size, 0), h = at(PropChest.size, 1);
    // Positions are stored as x, y pairs, so chest 3 reads entries 6 and 7.
    auto place = [&](int j, bool clickable) {
        QLabel* l = img(j);
        if (!l) return;
        l->setGeometry(at(PropChest.pos, static_cast<size_t>(2 * j)),
                       at(PropChest.pos, static_cast<size_t>(2 * j + 1)), w, h);
        l->setPixmap(closed);
        l->setEnabled(clickable);
        showFront(l);
    };
    QString caption;
    if (first == 0) {
        for (int j = 0; j <= 4; ++j)
            place(j, true);
        caption = QStringLiteral("请选择一个宝箱打开");
    } else {
        // Counts the groups used so far, so they are filled without gaps: with seats 1 and 3
        // winning, seat 1 takes pictures 0 to 4 and seat 3 takes 5 to 9. Its chest is already
        // drawn here, and is opened when the countdown ends.
        int k = 0;
        for (int i = 1; i <= 3; ++i) {
            if (PrizeText(0, i).isEmpty() && PrizeText(1, i).isEmpty()) continue;
            for (int j = 5 * k; j <= 5 * k + 4; ++j)
                place(j, false);
            Prop_BaoChs[i] = static_cast<int16_t>(5 * k + ChestRandom());
            ++k;
        }
        caption = QStringLiteral("请等待其他玩家打开宝箱");
    }
    lb->setAlignment(Qt::AlignHCenter);
    const int cw = Prop_LenB(caption) * 14;
    // labelPos gives the middle of the caption: nine full-width characters are 18 columns, 252
    // pixels wide, so the label starts 126 pixels left of it.
    lb->setGeometry(at(PropChest.labelPos, 0) - cw / 2, at(PropChest.labelPos, 1), cw, 50);
    lb->setText(caption + kCrLf + QStringLiteral("5"));
    setColour(lb, 0xFF);
    showFront(lb);
    // A running tip uses the same label, so it is stopped before the round takes over.
    TipOn = 0;
    ChestRoundOn = -1;
    ChestTicks = 0;
    ChestSecondsLeft = 5;
}

void ChestCountdown() {
    // Twenty calls make one step of the shown countdown.
    if (++ChestTicks < 20) return;
    ChestTicks = 0;
    --ChestSecondsLeft;
    // A chest was clicked and Prop_OpenBao is already at work, so the countdown ends without
    // opening another.
    if (ChestPicked) {
        ChestRoundOn = 0;
        return;
    }
    const QString left = kCrLf + QString::number(ChestSecondsLeft);
    // The local player's round runs down to 0 and then picks a chest at random. With other winners
    // the chests open at 2, three steps after the start at 5.
    if (score(0) > 0 || !PrizeText(1, 0).isEmpty()) {
        putCaption(QStringLiteral("请选择一个宝箱打开") + left);
        if (ChestSecondsLeft <= 0) {
            // Cleared before opening, because the flights handle timer events and the round must
            // no longer count as running by then.
            ChestRoundOn = 0;
            int16_t r = ChestRandom();
            Prop_OpenBao(r);
        }
    } else {
        putCaption(QStringLiteral("请等待玩家打开宝箱") + left);
        if (ChestSecondsLeft <= 2) {
            ChestRoundOn = 0;
            int16_t others = -1;
            Prop_OpenBao(others);
        }
    }
}

void ImgProp_Click(int16_t index) {
    // Without a chest round of a loaded plug-in a chest picture is only a leftover.
    if (Prop_GameDllState != 2) {
        RetireChests();
        return;
    }
    if (ChestPicked || index < 0 || index > 4) return;
    if (!img(index) || !img(index)->isEnabled()) return; // the other players' chests take no clicks
    // Set before the flight, which handles further clicks while it waits; a second chest is
    // refused by the check above.
    ChestPicked = -1;
    Prop_OpenBao(index);
}

// Opens the chest of seat 0 at the given index, or with -1 the chests drawn for the other seats.
// After the flights it hides the pictures and starts the counting animation on TimerProp.
void Prop_OpenBao(int16_t& index) {
    const int shutdowns = g_shutdowns;
    if (index == -1) {
        // The flights run one after the other, since Prop_FlyBao returns when its chest has
        // arrived.
        for (int i = 1; i <= 3; ++i)
            if (Prop_BaoChs[i] != -1) Prop_FlyBao(Prop_BaoChs[i], -1, 0);
    } else {
        // Only the local player's own five chests can be opened this way; a round whose pictures a click
        // retired (the plug-in off) opens without them, so its settlement still comes.
        if (index < 0 || index > 4) return;
        Prop_BaoChs[0] = index;
        Prop_FlyBao(index, -1, 0);
    }
    // The flights wait, and a shut-down meanwhile ends the round.
    if (shutdowns != g_shutdowns) return;
    for (int16_t c : Prop_BaoChs)
        if (c != -1) hideImage(img(c));
    if (Prop_GameDllState == 2 && PropDllObj) PropDllObj->ShowGif(1, true);
    MainForm& f = MainForm::instance();
    // A plug-in's interval or step count of 0 would spin the timer or never end the animation.
    const int interval = std::max<int>(at(PropChest.anim, 0), 10);
    if (f.TimerProp) f.TimerProp->setInterval(interval);
    FlyStep = 0;
    FlyOn = -1;
    TipOn = 0;
    // Has to be set before Prop_ShowBaoGold(-1), which divides the scores by it.
    FlyStepMax = std::max<int16_t>(at(PropChest.anim, 1), 1);
    Prop_ShowBaoGold(-1);
    if (f.TimerProp) f.TimerProp->setEnabled(true);
}

// With a mode other than 0 the chosen chest flies to the centre and the rest of its group
// disappears. With mode 0 the open chest appears at the centre and flies to the seat's place.
void Prop_FlyBao(int16_t index, int16_t mode, int16_t seat) {
    const QPointer<QLabel> l = img(index);
    if (!l) return;
    const int32_t cx = at(PropChest.centre, 0), cy = at(PropChest.centre, 1);
    if (mode != 0) {
        l->setEnabled(false);
        // Chest 7 belongs to the group 5 to 9.
        const int group = 5 * (index / 5);
        for (int j = group; j <= group + 4; ++j)
            if (j != index && img(j) && !img(j)->isHidden()) hideImage(img(j));
        // Half the size is taken off so that the middle of the chest meets the centre: centre 400
        // and width 60 give a left edge of 370.
        MoveBao(l->x(), l->y(), static_cast<int32_t>(std::nearbyint(cx - at(PropChest.size, 0) / 2.0)),
                static_cast<int32_t>(std::nearbyint(cy - at(PropChest.size, 1) / 2.0)), l);
        // Checked again, as the picture may have been deleted during the flight.
        if (l) l->hide();
        return;
    }
    if (seat < 0 || seat > 3) return;
    const int ow = at(PropChest.openSize, 0), oh = at(PropChest.openSize, 1);
    l->setGeometry(static_cast<int>(std::nearbyint(cx - ow / 2.0)),
                   static_cast<int>(std::nearbyint(cy - oh / 2.0)), ow, oh);
    l->setPixmap(picture(PropChest.openPic));
    l->show();
    MoveBao(l->x(), l->y(), at(PropChest.seatPos, static_cast<size_t>(2 * seat)),
            at(PropChest.seatPos, static_cast<size_t>(2 * seat + 1)), l);
}

// Moves a picture in five steps of 37 ms. Returns -1 on arrival and 0 when the picture was missing
// or retired on the way.
int16_t MoveBao(int32_t x0, int32_t y0, int32_t x1, int32_t y1, QLabel* image) {
    const QPointer<QLabel> chest(image);
    if (!chest) return 0;
    const float dx = (x1 - x0) / 5.0f, dy = (y1 - y0) / 5.0f;
    for (int i = 1; i <= 5; ++i) {
        // Computed from the start point, not from the last position, so rounding does not add up:
        // from 100 to 200 the stops are 120, 140, 160, 180 and 200.
        chest->move(static_cast<int>(std::nearbyint(x0 + i * dx)),
                    static_cast<int>(std::nearbyint(y0 + i * dy)));
        Prop_Delay(37);
        // The wait runs the tick and clicks: a shut-down may have retired the picture meanwhile.
        if (!isChestImage(chest)) return 0;
    }
    return -1;
}

// Draws the prize caption in three phases. Step -1 measures the texts, sizes the label and clears
// the counters; steps 0 to steps - 1 count the amounts up; a later step writes the final amounts
// and prizes to the caption, the chat and the system lines. Step -1 has to come first, since the
// others use what it stores.
void Prop_ShowBaoGold(int16_t step) {
    QLabel* lb = lbProp();
    if (!lb) return;
    const int steps = std::max<int>(FlyStepMax, 1);
    auto clear = [] {
        std::fill(std::begin(GoldStep), std::end(GoldStep), 0.0f);
        std::fill(std::begin(GoldShown), std::end(GoldShown), 0.0);
    };
    if (step == -1) {
        LabelMax = 0;
        for (int i = 0; i <= 3; ++i) {
            ChestLabels[i] = PrizeText(0, i);
            LabelMax = std::max(LabelMax, Prop_LenB(ChestLabels[i]));
        }
        clear();
        int lines = 0, widest = 0;
        double best = 0;
        for (int i = 0; i <= 3; ++i) {
            if (score(i) > 0) {
                best = std::max(best, score(i));
                // A score of 1000 over 20 steps adds 50 per step.
                GoldStep[i] = static_cast<float>(score(i) / steps);
                lines += 2;
            }
            if (!PrizeText(1, i).isEmpty()) {
                PropScoreLines = PrizeText(1, i).split(QLatin1Char('|'));
                for (const QString& part : PropScoreLines) {
                    widest = std::max<int>(widest, Prop_LenB(part));
                    ++lines;
                }
            }
        }
        // Thirty pixels per line: two winners without prize lists count 4 lines, so 120.
        const int height = lines > 2 ? lines * 30 : 50;
        AmountDigits = static_cast<int16_t>(amountText(best).size());
        // Room for the longer of the amount line and the prize list. With 5 digits, an 8-column
        // label and a widest prize of 10 columns, the label is (13 + 4) * 14 = 238 wide.
        const int width =
            AmountDigits + LabelMax > widest ? (AmountDigits + LabelMax + 4) * 14 : (widest + 4) * 14;
        lb->setText(QString());
        lb->setGeometry(at(PropChest.labelPos, 0) - width / 2, at(PropChest.labelPos, 1), width, height);
        lb->setAlignment(Qt::AlignHCenter);
        setColour(lb, 0xFFFF);
        showFront(lb);
        return;
    }
    if (step >= 0 && step < steps) {
        QStringList lines;
        for (int i = 0; i <= 3; ++i) {
            if (score(i) == 0) continue;
            // Shown before the step is added, so counting starts at 0. With 1000 over 20 steps the
            // last counting step shows 950, and the final phase supplies the full amount.
            const QString amount = QString::number(static_cast<int64_t>(std::nearbyint(GoldShown[i])));
            lines << ChestLabels[i] + amount.leftJustified(AmountDigits) + kGold;
            GoldShown[i] += GoldStep[i];
        }
        putCaption(lines.join(kCrLf));
        return;
    }
    QString text;
    for (int i = 0; i <= 3; ++i) {
        if (score(i) != 0) {
            // Uses the score itself instead of the running value, which may have gathered rounding
            // error.
            const QString line = ChestLabels[i] + amountText(score(i)).leftJustified(AmountDigits);
            if (text.isEmpty()) {
                text = line + kGold;
                chatLine(text);
            } else {
                chatLine(line);
                text += kCrLf + line + kGold;
            }
        }
        if (!PrizeText(1, i).isEmpty()) {
            for (const QString& part : PrizeText(1, i).split(QLatin1Char('|'))) {
                text = text.isEmpty() ? part : text + kCrLf + part;
                chatLine(part);
            }
        }
    }
    ChatRecv::ShowOnSystemLines(text);
    clear();
    putCaption(text);
}

// Fills the settlement sheet of a hand without a winner, books the plug-in's amounts to the seats
// and opens the wait for the next hand. It also decides whether the plug-in is shut down or kept.
void Prop_ShowHero() {
    MainForm& f = MainForm::instance();
    Score& sheet = Score::instance();
    Hero& hero = Hero::instance();
    sheet.BeginHandsSheet();
    InGame = 0;
    hero.Num->addItem(QString::number(JuNum).leftJustified(12));
    for (int i = 0; i <= 3; ++i) {
        QListWidget* col = sheet.State[i];
        col->addItem(QStringLiteral("      黄  庄"));
        FinalScore[i] = 0;
        // Amounts are booked only for a seat that has a text; the others show a final score of 0.
        if (i < PropScoreName.size() && !PropScoreName[i].isEmpty()) {
            col->addItem(QString());
            PropScoreLines = PropScoreName[i].split(QLatin1Char('|'));
            for (const QString& part : PropScoreLines)
                col->addItem(part);
            col->addItem(QString());
            FinalScore[i] += score(i);
            Detail[i].gold += score(i);
            SeatTotal[i] += score(i);
            // Score and text are cleared once booked, so a second sheet cannot add the same amount
            // to gold and total again.
            if (i < static_cast<int>(PropScore.size())) PropScore[static_cast<size_t>(i)] = 0;
            PropScoreName[i].clear();
            PropPrizeText.clear();
        }
        if (QLabel* cash = Ctl(f.Cash, i)) cash->setText(amountText(Detail[i].gold) + kGold);
        sheet.State[i + 4]->addItem(QStringLiteral("最终分：") + amountText(FinalScore[i]) + kGold);
        hero.Grade[i]->addItem(amountText(FinalScore[i]).leftJustified(9) + kGold);
        if (hero.sumScore[i]) hero.sumScore[i]->setText(amountText(SeatTotal[i]) + kGold);
    }
    // With BossKey set the sheet is filled and saved but stays hidden.
    if (!BossKey) {
        CentreScoreOverTable();
        sheet.show();
        sheet.raise();
    }
    SaveScoreRecord(JuNum);
    // -1 ends the plug-in with this hand; otherwise it is kept and PropShowState 2 records that.
    if (PropHandEndA == -1) {
        if (Prop_GameDllState > 0) Prop_Exit(0);
        PropShowState = 0;
    } else {
        PropShowState = 2;
    }
    if (QListWidget* l = Ctl(f.Sysmsg, 0)) {
        l->clear();
        // The watched table's next hand starts without the spectator: nothing to press.
        if (!WatchMode) l->addItem(QStringLiteral("请点击【继续】按钮继续游戏！"));
    }
    AnNiuOff[2] = 0;
    TableWindows::OfferToolbar();
    if (QListWidget* l = Ctl(f.Sysmsg, 1)) {
        l->clear();
        l->addItem(QStringLiteral("游戏将在15秒内开始"));
    }
    // The 15-second countdown belongs to a player; a spectator has no button to press in time.
    if (!WatchMode) {
        HandEndOn = true;
        HandEndStamp = static_cast<float>(Clock::SecondsOfDay());
        TimeLeft = 15;
        NewGame::PlaceOwnClock(); // clear of the sheet
        if (f.Number) {
            f.Number->setText(QStringLiteral("15"));
            SetLabelForeColor(f.Number, 0xFF00);
            showFront(f.Number);
        }
        if (f.Time_Img) showFront(f.Time_Img);
        // Raised once more, because showing Time_Img has just put it above the number.
        if (f.Number) f.Number->raise();
    }
}

void RetireChests() {
    // With no pictures the shut-down count is left alone, so a Prop_OpenBao running without
    // pictures still reaches its settlement.
    if (ImgProp.empty()) return;
    ++g_shutdowns;
    retireChestImages();
}

void Prop_FaultSettled() {
    // Does its work only after a fault and when no scores, round or animation are outstanding.
    // TimerProp still drives those, so stopping it earlier would leave the hand without its
    // settlement.
    if (Prop_GameDllState >= 0 || PropScorePending || ChestRoundOn || FlyOn) return;
    PropSendOn = 0;
    TipOn = 0;
    if (MainForm::exists() && MainForm::instance().TimerProp)
        MainForm::instance().TimerProp->setEnabled(false);
}

void Prop_ClearFaulted() {
    // Waits for the round and the animation in the same way, then removes the chests and caption
    // left behind.
    if (Prop_GameDllState >= 0 || ChestRoundOn || FlyOn) return;
    RetireChests();
    if (QLabel* lb = lbProp(); lb && !lb->isHidden()) {
        lb->setText(QString());
        lb->hide();
    }
}

void Prop_InitShowNext() {
    // Runs once until PropNextShown is reset; a repeated call would tell the plug-in about the
    // next hand twice.
    if (PropNextShown) return;
    PropNextShown = -1;
    for (QLabel* l : ImgProp)
        if (l && (!l->isHidden() || l->isEnabled())) hideImage(l);
    if (QLabel* lb = lbProp(); lb && !lb->isHidden()) {
        lb->setText(QString());
        lb->hide();
    }
    if (Prop_GameDllState > 0 && PropDllObj) PropDllObj->InitShowNext(true);
    PropScoreName.clear();
    PropScoreLines.clear();
    // The values are zeroed but the list keeps its length.
    std::fill(PropScore.begin(), PropScore.end(), 0.0);
}

// Puts tips, flights, chests and the library path back to their starting values. The plug-in
// object and Prop_GameDllState are left as they are.
void ResetPropEffects() {
    TipOn = TipTick = TipRepeat = 0;
    FlyOn = FlyStep = FlyStepMax = 0;
    for (int16_t& c : Prop_BaoChs)
        c = -1;
    // Raised before the pictures go, so a flight still waiting ends its round instead of carrying
    // on.
    ++g_shutdowns;
    retireChestImages();
    PropChest = PropChestInfo{};
    PropPluginPath.clear();
}

} // namespace Mod_Prop
