/*
 * Loads the jade task tables and runs the timed display at the end of a hand. RecvJadeResultFrame
 * decodes a frame and hands its text to RecvJadeNotice, which stores the amounts and starts
 * ShowJadeTaskResult. After that JadeAnimStep1 closes the jade display, and JadeAnimStep2 starts a
 * waiting prize roll or shows the settlement sheet. The steps do not wait themselves: they compare
 * time stamps and return, so they have to be called repeatedly. InitJadeTask has to run first to
 * load the tables and reset the sequence.
 */
#include "rewards/Mod_Jadetask.h"
#include "platform/Gbk.h"

#include "claims/OperateSettle.h"
#include "controls/APNG.h"
#include "link/MainForm.h"
#include "link/TextNumber.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/XmlGuard.h"
#include "rewards/Mod_prize_chip.h"

#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QStringDecoder>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

QVector<JadeLevel> JadeLevels(1);
QVector<JadeTask> JadeTasks(1);

QString JadeResultText;
// The flags here use -1 for set and 0 for clear. JadeAnimStep2 compares JadeStep2On and MyPrizeDue
// with -1 exactly, so another non-zero value would stall the sequence.
int16_t JadeResult = 0;
int16_t JadeStep1On = 0;
uint32_t JadeStamp1 = 0;
int16_t JadeStep2On = 0;
uint32_t JadeStamp2 = 0;
int16_t MyPrizeDue = 0;
int16_t JadeStep3On = 0;

namespace {

uint32_t now() {
    return static_cast<uint32_t>(Clock::TickMs());
}

// Milliseconds since a stamp; tick counts wrap at 32 bits.
int32_t since(uint32_t stamp) {
    // Unsigned subtraction survives the wrap: stamp 0xFFFFFF00 and now 0x100 give 0x200, that is
    // 512 ms. The signed result holds for spans up to about 24 days.
    return static_cast<int32_t>(now() - stamp);
}

int scaled(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Rounded half to even; empty when it does not fit [lo, hi].
std::optional<int64_t> fit(double v, int64_t lo, int64_t hi) {
    const double r = std::nearbyint(v);
    // The range is tested after rounding: with hi = 255, 255.4 passes as 255 while 255.5 becomes
    // 256 and is refused. The negated form refuses NaN as well.
    if (!(r >= static_cast<double>(lo) && r <= static_cast<double>(hi))) return std::nullopt;
    return static_cast<int64_t>(r);
}

std::optional<int64_t> leading(const QString& s, int64_t lo, int64_t hi) {
    return fit(Val(s), lo, hi);
}

// The whole text must be a number.
std::optional<double> strictValue(const QString& s) {
    bool ok = false;
    const double v = s.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int64_t> strict32(const QString& s) {
    const auto v = strictValue(s);
    if (!v) return std::nullopt;
    return fit(*v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// A real file holds a few dozen elements three levels deep; anything far beyond is refused before the
// document is built, so a crafted file cannot hold up the start-up.
constexpr qint64 kMaxFileBytes = 1 << 20;
constexpr int kMaxDepth = 16;

bool readLevels(const QDomElement& root) {
    const QDomElement rank = root.firstChildElement(QStringLiteral("rank"));
    if (rank.isNull()) return true;
    if (!rank.hasAttribute(QStringLiteral("n"))) return false;
    const auto n = leading(rank.attribute(QStringLiteral("n")), 0, std::numeric_limits<int16_t>::max());
    if (!n) return false;
    // One entry more than the count, so that element "lvl1" sits at index 1 and index 0 stays
    // empty.
    JadeLevels = QVector<JadeLevel>(static_cast<int>(*n) + 1);
    const QHash<QString, QDomElement> levels = XmlGuard::ChildrenByName(rank);
    for (int i = 1; i <= *n; ++i) {
        const QDomElement e = levels.value(QStringLiteral("lvl") + QString::number(i));
        // A gap in the numbering is allowed and leaves a default entry; an element that is present
        // but incomplete refuses the whole file.
        if (e.isNull()) continue;
        if (!e.hasAttribute(QStringLiteral("color")) || !e.hasAttribute(QStringLiteral("mutiple")))
            return false;
        const auto color = strict32(e.attribute(QStringLiteral("color")));
        const auto mult = leading(e.attribute(QStringLiteral("mutiple")), 0, 255);
        if (!color || !mult) return false;
        JadeLevel& l = JadeLevels[i];
        // The stored level is the low byte of the index, so entry 257 holds 1. The index in the
        // table stays the full number.
        l.level = static_cast<uint8_t>(i & 0xFF);
        l.color = static_cast<int32_t>(*color);
        l.mutiple = static_cast<uint8_t>(*mult);
    }
    return true;
}

bool readTasks(const QDomElement& root) {
    const QDomElement task = root.firstChildElement(QStringLiteral("task"));
    if (task.isNull()) return true;
    if (!task.hasAttribute(QStringLiteral("n"))) return false;
    const auto m = leading(task.attribute(QStringLiteral("n")), 0, std::numeric_limits<int16_t>::max());
    if (!m) return false;
    JadeTasks = QVector<JadeTask>(static_cast<int>(*m) + 1);
    const QHash<QString, QDomElement> tasks = XmlGuard::ChildrenByName(task);
    for (int j = 1; j <= *m; ++j) {
        const QDomElement e = tasks.value(QStringLiteral("task_") + QString::number(j));
        if (e.isNull()) continue;
        for (const char* a : {"id", "des", "des2", "prize"})
            if (!e.hasAttribute(QString::fromLatin1(a))) return false;
        const auto id = strict32(e.attribute(QStringLiteral("id")));
        if (!id) return false;
        JadeTask& t = JadeTasks[j];
        t.id = static_cast<int32_t>(*id);
        t.des = e.attribute(QStringLiteral("des"));
        t.des2 = e.attribute(QStringLiteral("des2"));
        const QString prize = e.attribute(QStringLiteral("prize"));
        // An empty prize list is a task without prizes.
        if (prize.isEmpty()) continue;
        const QStringList pieces = prize.split(QLatin1Char(';'));
        // The count is stored in an int16_t below, so a longer list is refused rather than cut.
        if (pieces.size() > std::numeric_limits<int16_t>::max()) return false;
        // Collected in local lists and stored once the whole prize text has parsed. "1:100;2:50"
        // gives prizeA {1, 2}, prizeB {100, 50} and prizeCount 2.
        QVector<int32_t> a, b;
        for (const QString& piece : pieces) {
            const QStringList parts = piece.split(QLatin1Char(':'));
            // A trailing ";" leaves an empty piece, which has one part and refuses the file. Parts
            // after the second are ignored.
            if (parts.size() < 2) return false;
            const auto pa =
                leading(parts[0], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
            const auto pb =
                leading(parts[1], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
            if (!pa || !pb) return false;
            a.push_back(static_cast<int32_t>(*pa));
            b.push_back(static_cast<int32_t>(*pb));
        }
        t.prizeCount = static_cast<int16_t>(pieces.size());
        t.prizeA = a;
        t.prizeB = b;
    }
    return true;
}

void resetTables() {
    JadeLevels = QVector<JadeLevel>(1);
    JadeTasks = QVector<JadeTask>(1);
}

QWidget* host() {
    MainForm& mf = MainForm::instance();
    return mf.Pic1 ? mf.Pic1 : &mf;
}

// Creates the animation on first use and writes it back through the reference, so the MainForm
// member holds it from then on.
APNG* ensure(APNG*& slot) {
    if (!slot) slot = new APNG(host());
    return slot;
}

// Hides the frame, the box and the digits and ends step 1. JadeResult is left to the callers,
// which use it to decide when the sequence may go on.
void closeJadeDisplay() {
    MainForm& mf = MainForm::instance();
    for (APNG* a : {mf.APNG_Jadefinish, mf.APNG_JadeKuang}) {
        if (!a) continue;
        a->Pause();
        a->hide();
    }
    for (APNG* a : mf.APNG_JadeNum) {
        if (!a) continue;
        a->Pause();
        a->hide();
    }
    JadeStep1On = 0;
    if (mf.Pic_Jadetask) mf.Pic_Jadetask->hide();
}

// Starts the roll from its first state. MyPrizeDue stays set, and JadeAnimStep2 holds the sheet
// back until it has been cleared.
void startPrizeRoll() {
    RefreshMyPrizeTime = 0;
    ReMyPrizeWeiState = 0;
    MyPrizeAnimOn = -1;
    MainForm& mf = MainForm::instance();
    if (mf.APNG_prize) {
        mf.APNG_prize->show();
        mf.APNG_prize->raise();
        mf.APNG_prize->Start(-1, 200);
    }
}

} // namespace

namespace Mod_Jadetask {

bool ReadJadeTaskXml() {
    resetTables();
    XmlGuard::Refusal why = XmlGuard::Refusal::None;
    const std::optional<QDomDocument> doc =
        XmlGuard::Load(ProgramFolder::File(QStringLiteral("jadetask.xml")), kMaxFileBytes, kMaxDepth, &why);
    if (!doc) {
        // Jade tasks stay off; without the file that is as deployed, otherwise the operator is told why.
        if (why != XmlGuard::Refusal::Missing)
            std::fprintf(stderr, "jadetask.xml refused: %s\n", XmlGuard::Describe(why));
        return false;
    }
    const QDomElement root = doc->documentElement();
    if (root.isNull()) return false;
    // A file that breaks the format turns jade tasks off rather than half-reading them.
    if (!readLevels(root) || !readTasks(root)) {
        // readLevels may have filled its table before readTasks failed, so both are emptied again.
        resetTables();
        return false;
    }
    return true;
}

void InitJadeTask() {
    resetTables();
    JadeStamp1 = 0;
    JadeStep1On = 0;
    ReadJadeTaskXml();

    MainForm& mf = MainForm::instance();
    APNG* fin = ensure(mf.APNG_Jadefinish);
    fin->LoadAnimation(803, 0, 0, 4, 4);
    fin->Pause();
    fin->hide();
    fin->resize(scaled(350 * ScaleY), scaled(350 * ScaleY));
    fin->move(scaled(340 * ScaleX), scaled(171 * ScaleY));
    fin->raise();
    fin->Start(-1, 100);

    // The box is placed from the position and height of fin, and the first digit from the box, so
    // the three have to be set up in this order.
    APNG* box = ensure(mf.APNG_JadeKuang);
    box->LoadAnimation(805, 0, 0, 1, 1);
    box->Pause();
    box->hide();
    box->resize(418, 86);
    box->move(fin->x() - scaled(30 * ScaleX), fin->y() + fin->height() - scaled(50 * ScaleX));
    box->lower();
    box->Start(-1, 100);

    // A reset also drops the digits of an earlier amount.
    while (mf.APNG_JadeNum.size() > 1)
        delete mf.APNG_JadeNum.takeLast();
    // Slot 0 is kept through a reset; ShowJadeTaskResult takes the parent for further digits from
    // it.
    if (mf.APNG_JadeNum.isEmpty()) mf.APNG_JadeNum.push_back(nullptr);
    APNG* d0 = ensure(mf.APNG_JadeNum[0]);
    d0->LoadAnimation(804, 0, 0, 1, 10);
    d0->Pause();
    d0->hide();
    d0->resize(22, 29);
    d0->move(box->x() + scaled(134 * ScaleX), box->y() + scaled(30 * ScaleX));
    d0->raise();

    JadeStep2On = 0;
    MyPrizeDue = 0;
    JadeResult = 0;
    // A reset empties the sheet: nothing is left to put on screen.
    ScoreSheetWaiting = 0;
}

// Puts the jade amount on screen, one animation per character of JadeResultText, and stamps the
// time from which JadeAnimStep1 counts. JadeResultText must be set before the call.
void ShowJadeTaskResult() {
    MainForm& mf = MainForm::instance();
    APNG* fin = ensure(mf.APNG_Jadefinish);
    APNG* box = ensure(mf.APNG_JadeKuang);
    fin->Start(-1, 200);
    fin->show();
    fin->raise();
    box->show();
    box->raise();

    const int len = static_cast<int>(JadeResultText.size());
    // Digits of an earlier amount are dropped down to slot 0, then one is added per further
    // character, so the list length matches the text.
    while (mf.APNG_JadeNum.size() > 1)
        delete mf.APNG_JadeNum.takeLast();
    if (mf.APNG_JadeNum.isEmpty()) mf.APNG_JadeNum.push_back(nullptr);
    ensure(mf.APNG_JadeNum[0]);
    const int top = box->y() + scaled(30 * ScaleX);
    for (int i = 1; i < len; ++i) {
        auto* d = new APNG(mf.APNG_JadeNum[0]->parentWidget());
        d->LoadAnimation(804, 0, 0, 1, 10);
        d->Pause();
        d->hide();
        d->resize(22, 29);
        d->move(d->x(), top);
        d->raise();
        mf.APNG_JadeNum.push_back(d);
    }
    for (int i = 0; i < len; ++i) {
        // Offset of a digit from the box, before scaling. Up to four digits are centred in steps
        // of 20: two digits give 180 and 200, four give 160, 180, 200 and 220. Longer amounts
        // start at 140 in tighter steps of 16.
        int x;
        if (len == 1)
            x = 190;
        else if (len <= 4)
            x = 180 - 10 * (len - 2) + 20 * i;
        else
            x = 140 + 16 * i;
        APNG* d = mf.APNG_JadeNum[i];
        d->move(box->x() + scaled(x * ScaleX), top);
        d->raise();
    }
    for (APNG* d : mf.APNG_JadeNum) {
        d->Pause();
        d->hide();
    }
    // Goes from right to left and raises each digit, so a digit lies above its right-hand
    // neighbour where they overlap: at scale 1 a long amount steps 16 pixels with digits 22 wide.
    for (int i = len - 1; i >= 0; --i) {
        const QChar c = JadeResultText[i];
        APNG* d = mf.APNG_JadeNum[i];
        // The character's value is the frame number; a character that is no digit falls back to
        // frame 0.
        d->Pause(c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.digitValue() : 0);
        d->show();
        d->raise();
    }
    JadeStamp1 = now();
    // Set last, after the digits are placed, so a tick cannot find the step on with an old stamp.
    JadeStep1On = -1;
    JadeResult = -1;
}

// Closes the jade display once it has stood for 5 seconds. An own prize goes before the sheet:
// JadeStep2On is then left set, and JadeAnimStep2 brings the sheet after the roll.
void JadeAnimStep1() {
    if (since(JadeStamp1) < 5000) return;
    closeJadeDisplay();
    if (MyPrizeDue != 0) {
        startPrizeRoll();
        JadeResult = 0;
    } else if (JadeStep2On != 0) {
        ShowSettlementSheet();
        JadeStep2On = 0;
        JadeResult = 0;
    } else {
        JadeResult = 0;
    }
}

// Polled while the sheet waits and more than 2 seconds have passed since JadeStamp2. It acts when
// the jade display is finished: a prize that is due but not yet on screen starts rolling, and with
// no prize due the sheet is shown. A roll still visible matches neither branch, so the call
// returns and a later one tries again.
void JadeAnimStep2() {
    if (JadeStep2On != -1) return;
    if (since(JadeStamp2) <= 2000) return;
    MainForm& mf = MainForm::instance();
    if (JadeResult == 0 && MyPrizeDue == -1 && (!mf.APNG_prize || mf.APNG_prize->isHidden())) {
        startPrizeRoll();
        closeJadeDisplay();
    } else if (JadeResult == 0 && MyPrizeDue == 0) {
        if (!mf.APNG_prizenum.isEmpty() && mf.APNG_prizenum[0]) {
            mf.APNG_prizenum[0]->Pause();
            mf.APNG_prizenum[0]->hide();
        }
        if (mf.APNG_prize) {
            mf.APNG_prize->Pause();
            mf.APNG_prize->hide();
        }
        MyPrizeAnimOn = 0;
        ShowSettlementSheet();
        JadeStep2On = 0;
    }
}

void JadeAnimFinish() {
    JadeStep3On = 0;
}

bool RecvJadeNotice(const QString& text) {
    const QStringList fields = text.split(QLatin1Char(';'));
    // Four fields are needed because the jade amount is field 3. Both numbers are checked before
    // anything is stored, so a bad notice leaves the sequence as it was.
    if (fields.size() < 4) return false;
    const auto prize = strictValue(fields[1]);
    const auto jade = strictValue(fields[3]);
    if (!prize || !jade) return false;
    // Own prizes below 1000 count as none: 999 becomes 0, 1000 is kept.
    NewMyPrize = *prize < 1000 ? 0 : *prize;
    // Stored before ShowJadeTaskResult, which builds its digits from this text.
    JadeResultText = fields[3];
    if (*jade > 0) ShowJadeTaskResult();
    if (NewMyPrize > 0) {
        MyPrizeDue = -1;
    } else if (PoolRollOn) {
        // No own prize: a pool still counting shows its final value instead of stopping half-way.
        PoolRollOn = 0;
        Mod_prize_chip::RollPrizePool();
    }
    return true;
}

bool RecvJadeResultFrame(const Frame& msg) {
    // The two kind bytes are joined low byte first, so 7 arrives as byte 16 = 7 and byte 17 = 0.
    if (msg[3] != 95 || (msg[16] | msg[17] << 8) != 7) return false;
    // end stops on the zero byte or at 256, which limits the text to 237 bytes. A zero at byte 19
    // gives empty text, which RecvJadeNotice refuses for having too few fields.
    int end = 19;
    while (end <= 255 && msg[end] != 0)
        ++end;
    const QString text = Gbk::Decode(QByteArray(reinterpret_cast<const char*>(msg.data()) + 19, end - 19));
    return RecvJadeNotice(text);
}

} // namespace Mod_Jadetask
