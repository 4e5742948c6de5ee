// Received chat: typed lines, quick phrases with their bubbles and voices, emoticons and props frames.
#include "chat/ChatState.h"
#include "chat/FiltChat.h"
#include "chat/Mod_SpeakBox.h"
#include "chat/SideWindows.h"
#include "dispatch/UserDetail.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/Profile.h"
#include "platform/SoundDevice.h"
#include "rewards/Mod_Prop.h"
#include "support/ClientState.h"
#include "support/FakePropDll.h"
#include "support/FrameBuilder.h"
#include "table/Image_Resource.h"
#include "table/Mod_Resource.h"
#include "table/Mod_Sound.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace FB = FrameBuilder;

namespace {

// A short silent WAV file.
void writeWav(const QString& path) {
    QByteArray d("RIFF");
    // WAV stores its numbers low byte first, so the bytes are written out by shifting, which gives
    // the same file whatever the byte order of the host.
    const auto u32 = [&d](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            d.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [&d](uint16_t v) {
        d.append(static_cast<char>(v & 0xFF));
        d.append(static_cast<char>(v >> 8));
    };
    // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for the
    // data header and 32 of samples, 68 in all. A change to the sample block must change this sum
    // and the data size below together.
    u32(36 + 32);
    d.append("WAVEfmt ");
    u32(16);
    // PCM, one channel, 8000 samples a second of 16 bits. The byte rate and block size follow from
    // these: 8000 * 2 = 16000 and 2. The 32 data bytes are thus 16 samples, or 2 ms.
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    d.append("data");
    u32(32);
    d.append(QByteArray(32, '\0'));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(d);
}

// The emoticon resource that the seat's player plays, 0 for none.
int shownEmoticon(int seat) {
    // A property that was never set reads as an invalid variant, which toInt turns into 0, so a
    // player that has not been used yet also counts as empty.
    return MainForm::instance().ucAni_BBQS[seat]->property("ResId").toInt();
}

// Seat bits of the relative seats with the local player on seat bit 1.
constexpr uint8_t kBit[4] = {1, 8, 4, 2};

// Runs received chat from raw frame bytes to the visible controls. SetUp fills the global seat
// tables, receive() builds and decodes one frame in the same call, and the tests then read the
// log, the system lines, the speech bubbles, the fake sound device and the emoticon players.
class ChatRecvTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The tables and flags set below are globals shared between tests, so the reset has to
        // come before any of them is filled.
        ClientState::Reset();
        const QString folder = ClientState::FreshProgramFolder();
        const QString ini = folder + QStringLiteral("/chat.ini");
        // Twelve entries give list 1 a two-digit phrase number. List 2 stops at 5, which lets a
        // test ask for number 6 and find no entry.
        Profile::WriteString(QStringLiteral("Phrase1"), QStringLiteral("num"), QStringLiteral("12"), ini);
        for (int k = 1; k <= 12; ++k)
            Profile::WriteString(QStringLiteral("Phrase1"), QString::number(k),
                                 QStringLiteral("短语一之%1").arg(k), ini);
        Profile::WriteString(QStringLiteral("Phrase2"), QStringLiteral("num"), QStringLiteral("5"), ini);
        for (int k = 1; k <= 5; ++k)
            Profile::WriteString(QStringLiteral("Phrase2"), QString::number(k),
                                 QStringLiteral("短语二之%1").arg(k), ini);
        NewGame::CreateDeskControls();
        form().show();
        // The fake is installed before Open and removed again in TearDown, so the voice tests can
        // read back which file a seat was given.
        SoundDevice::InstallFake(true);
        SoundDevice::Open();
        SoundOn = -1;
        // File names are appended directly to this path, here and in voice(), so it must end with
        // the slash.
        CommonPath = voices.path() + QLatin1Char('/');
        // The last six digits are the list and the phrase number, three digits each: list 2,
        // phrase 5 ends in 002005. A test that expects another phrase to be heard needs its file
        // added here.
        for (const char* n :
             {"v002013002005.wav", "v002013001012.wav", "v002013001003.wav", "v002013001002.wav"})
            writeWav(CommonPath + QString::fromLatin1(n));
        const char* names[4] = {"player1", "player2", "player3", "player4"};
        const char* nicks[4] = {"老王", "小李", "阿珍", "大熊"};
        // Each relative seat gets three identities: the seat bit in the frame, the account name
        // sent as the sender, and the nickname used inside chat text. The voice settings are equal
        // for all four, so a voice file name alone does not tell the seats apart.
        for (int i = 0; i < 4; ++i) {
            custom[i].seat = kBit[i];
            custom[i].name = QString::fromLatin1(names[i]);
            Detail[i].username = QString::fromUtf8(nicks[i]);
            Detail[i].voice1 = QStringLiteral("00");
            Detail[i].voice2 = QStringLiteral("20");
            Detail[i].sex = 1;
            Detail[i].voiceSex = 3;
        }
        sbox_flag = -1;
    }
    // Bubbles are looked up by name through Mod_SpeakBox, and several tests expect no bubble at a
    // seat, so none may be left over from the test before.
    void TearDown() override {
        Mod_SpeakBox::UnloadAll();
        SoundDevice::UninstallFake();
    }
    MainForm& form() { return MainForm::instance(); }
    QString voice(const char* name) { return CommonPath + QString::fromLatin1(name); }
    QTemporaryDir voices;
    // A command-19 frame as the server relays it, decoded as the receive pump does.
    void receive(uint8_t bit, int kind, int number, const QString& text, const QString& sender = {}) {
        // The first value is the kind: 0 for a typed line, 1 or 2 for a phrase from that list, 3
        // for an emoticon. The last value is the phrase or emoticon number. Text starts at byte
        // 16, the sender's account name at byte 217.
        Frame f = FB::Make(19, bit, {kind, 0, 0, number});
        if (!text.isEmpty()) FB::PutText(f, 16, text);
        // One byte is stored per character, so sender names given to this helper must stay within
        // Latin-1.
        for (int i = 0; i < sender.size(); ++i)
            f[static_cast<size_t>(217 + i)] = static_cast<uint8_t>(sender[i].unicode());
        receiveFrame(f);
    }
    void receiveFrame(const Frame& f) {
        // The bytes go through the receive buffer and are decoded before this returns, so a test
        // can check the result at once without running an event loop.
        AppendRecvBytes(f.data(), kFrameSize);
        Jiema(RecvBuf);
    }
    QStringList log() {
        QStringList out;
        QListWidget* l = Talk::instance().Text1;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text().mid(1); // each wrapped line starts with a space
        return out;
    }
    QString sysLine(int i) {
        QListWidget* l = form().Sysmsg[i];
        // item(0) is null on an empty list, so an unused system line is reported as an empty
        // string.
        return l->count() ? l->item(0)->text() : QString();
    }
    void clearAll() {
        Talk::instance().Text1->clear();
        form().Sysmsg[0]->clear();
        form().Sysmsg[1]->clear();
        // The counter is set back as well, or an expected 0 would meet the 8 left by the previous
        // line.
        ChatBlinkCount = 0;
    }
};

TEST_F(ChatRecvTest, TypedLinesAreShownAsTheyAreMeantToBeSeen) {
    // No sender name is sent here, so the seat bit alone decides who speaks. From bit 4, a line
    // posing as a system notice gets that seat's nickname in front and the local nickname becomes
    // 你, while the same text with bit 0 stays as it is. Lines from other seats set the blink count
    // to 8; own lines and notices leave it at 0.
    struct Case {
        uint8_t bit;
        QString text, shown;
        int blink;
    } cases[] = {
        {8, QStringLiteral("小李说道: 明天见"), QStringLiteral("小李说道: 明天见"), 8},
        {1, QStringLiteral("老王说道: 好牌"), QStringLiteral("你说道: 好牌"), 0},
        // The server's own notices carry no seat bit; a player's frame cannot pose as one.
        {0, QStringLiteral("系统提示: 老王上线"), QStringLiteral("系统提示: 老王上线"), 0},
        {4, QStringLiteral("系统提示: 老王上线"), QStringLiteral("阿珍说道: 系统提示: 你上线"), 8},
        {2, QStringLiteral("大熊对老王说: 悄悄话"), QStringLiteral("大熊对你说: 悄悄话"), 8},
        {8, QStringLiteral("大熊对老王说: 假"), QStringLiteral("小李说道: 大熊对你说: 假"), 8},
        {1, QStringLiteral("老王&来了"), QStringLiteral("你来了"), 0},
        {4, QStringLiteral("阿珍说道: 你这王八羔子fuck"), QStringLiteral("阿珍说道: 你这"), 8},
        // Nobody speaks as another player: the line goes under the sending seat's name.
        {8, QStringLiteral("老王说道: 我认输了"), QStringLiteral("小李说道: 我认输了"), 8},
        {2, QStringLiteral("阿珍说道: 假话"), QStringLiteral("大熊说道: 假话"), 8},
        {8, QStringLiteral("老王&借我钱"), QStringLiteral("小李借我钱"), 8},
    };
    for (const Case& c : cases) {
        clearAll();
        receive(c.bit, 0, 0, c.text);
        EXPECT_EQ(log(), QStringList{c.shown}) << c.text.toStdString();
        EXPECT_EQ(sysLine(0), c.shown);
        EXPECT_EQ(ChatBlinkCount, c.blink) << c.text.toStdString();
    }
}

TEST_F(ChatRecvTest, LongLinesAreCutOnTheSystemLineOnlyAndTheTwoLinesScroll) {
    // The prefix has 6 characters, so the line has 66. The system line keeps the first 45, which
    // is the prefix and 39 of the x's, while the log wraps the whole text over several rows.
    const QString text = QStringLiteral("小李说道: ") + QString(60, QLatin1Char('x'));
    receive(8, 0, 0, text);
    // Wrapping adds spaces at row starts, so both sides are compared without spaces; only the
    // visible characters have to match.
    EXPECT_EQ(log().join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
    EXPECT_GT(log().size(), 1);
    EXPECT_EQ(sysLine(0), text.left(45));
    receive(8, 0, 0, QStringLiteral("小李说道: 二"));
    receive(8, 0, 0, QStringLiteral("小李说道: 三"));
    EXPECT_EQ(sysLine(0), QStringLiteral("小李说道: 二"));
    EXPECT_EQ(sysLine(1), QStringLiteral("小李说道: 三"));
}

TEST_F(ChatRecvTest, QuickPhraseShowsItsBubbleAndPlaysItsVoiceAtTheSendersSeat) {
    // Seat bit 4 is relative seat 2, which gives both the bubble name speak2 and the sound slot 2.
    // Kind 2 with number 5 selects the fifth entry of the second list.
    receive(4, 2, 5, QStringLiteral("阿珍说道: 短语二之5"), QStringLiteral("player3"));
    frmSpeakBox* box = Mod_SpeakBox::Find(QStringLiteral("speak2"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("speakbox"));
    EXPECT_EQ(box->labPhrase->text(), QStringLiteral("短语二之5"));
    EXPECT_EQ(box->PeakAlpha, 210);
    EXPECT_EQ(box->HoldCount, 2000);
    EXPECT_EQ(SoundDevice::SeatFile(2), voice("v002013002005.wav"));
    EXPECT_EQ(log(), QStringList{QStringLiteral("阿珍说道: 短语二之5")});

    // Two-digit numbers, list 1.
    receive(8, 1, 12, QString(), QStringLiteral("player2"));
    // The phrase number is padded to three digits in the file name: 12 becomes 012, and 3 below
    // becomes 003.
    EXPECT_EQ(SoundDevice::SeatFile(1), voice("v002013001012.wav"));
    receive(8, 1, 3, QString(), QStringLiteral("player2"));
    EXPECT_EQ(SoundDevice::SeatFile(1), voice("v002013001003.wav"));
    EXPECT_EQ(Mod_SpeakBox::Find(QStringLiteral("speak1"))->labPhrase->text(), QStringLiteral("短语一之3"));
}

TEST_F(ChatRecvTest, AFakedSenderNameDoesNotMoveThePhrase) {
    // Seat bit of seat 1, sender name of seat 3: the bubble and voice belong to seat 1.
    receive(8, 1, 2, QString(), QStringLiteral("player4"));
    ASSERT_NE(Mod_SpeakBox::Find(QStringLiteral("speak1")), nullptr);
    EXPECT_EQ(Mod_SpeakBox::Find(QStringLiteral("speak3")), nullptr);
    // Seats 1 and 3 would use the same file name because their voice settings are equal, so the
    // check is on which seat's slot is filled.
    EXPECT_FALSE(SoundDevice::SeatFile(1).isEmpty());
    EXPECT_TRUE(SoundDevice::SeatFile(3).isEmpty());
}

TEST_F(ChatRecvTest, NoBubbleOrVoiceWhileMinimisedOrNotAllowedButTheLineStays) {
    form().showMinimized();
    receive(4, 2, 5, QStringLiteral("阿珍说道: 短语二之5"), QStringLiteral("player3"));
    EXPECT_EQ(Mod_SpeakBox::Find(QStringLiteral("speak2")), nullptr);
    EXPECT_TRUE(SoundDevice::SeatFile(2).isEmpty());
    // Minimising holds back the bubble and the voice, but the text carried by the same frame is
    // still logged.
    EXPECT_EQ(log().size(), 1);

    form().showNormal();
    sbox_flag = 0;
    receive(4, 2, 5, QString(), QStringLiteral("player3"));
    EXPECT_EQ(Mod_SpeakBox::Find(QStringLiteral("speak2")), nullptr);
    // A phrase number without an entry: no bubble either.
    sbox_flag = -1;
    receive(4, 2, 6, QString(), QStringLiteral("player3"));
    EXPECT_EQ(Mod_SpeakBox::Find(QStringLiteral("speak2")), nullptr);
}

TEST_F(ChatRecvTest, EmoticonsPlayAtTheSeatOfTheSeatBitAndOnlyTheOwnSeatPays) {
    const QString notice = QStringLiteral("您使用动态表情，消耗50金币!");
    // Emoticon n is resource 667 + n, so 7 gives 674. Numbers 1 and 18 play, while 0 and 19 show
    // nothing and do not blink. The fee notice follows the seat bit: bit 8 sent with the local
    // account name plays at seat 1 and logs no fee.
    struct Case {
        uint8_t bit;
        int number;
        QString sender;
        int seat; // -1: nothing shown
        bool paid;
        int blink;
    } cases[] = {
        {2, 7, QStringLiteral("player4"), 3, false, 8},  {1, 7, QStringLiteral("player1"), 0, true, 0},
        {4, 1, QStringLiteral("nobody"), 2, false, 8},   // a name that matches no seat
        {8, 18, QStringLiteral("player1"), 1, false, 8}, // another seat using the local name
        {8, 0, QStringLiteral("player2"), -1, false, 0}, {8, 19, QStringLiteral("player2"), -1, false, 0},
    };
    for (const Case& c : cases) {
        clearAll();
        // The players and the flag are cleared before each case, so an emoticon still playing from
        // the previous one cannot pass for this one's result.
        for (int i = 0; i < 4; ++i)
            Image_Resource::ClearAnimation(form().ucAni_BBQS[i]);
        DBQS_flag = 0;
        receive(c.bit, 3, c.number, QString(), c.sender);
        for (int i = 0; i < 4; ++i) {
            const int want = i == c.seat ? 667 + c.number : 0;
            EXPECT_EQ(shownEmoticon(i), want) << "seat " << i << " number " << c.number;
        }
        if (c.seat >= 0) {
            EXPECT_TRUE(form().ucAni_BBQS[c.seat]->isVisible());
            EXPECT_EQ(form().ucAni_BBQS[c.seat]->FrameCount(), 8) << "the animation is loaded, not a still";
            EXPECT_EQ(DBQS_flag, -1);
        }
        EXPECT_EQ(log().contains(notice), c.paid) << c.number;
        EXPECT_EQ(ChatBlinkCount, c.blink) << c.number;
    }
    // The next frame after a bad emoticon is decoded normally.
    receive(8, 0, 0, QStringLiteral("小李说道: 还在"));
    EXPECT_EQ(log().last(), QStringLiteral("小李说道: 还在"));
}

TEST_F(ChatRecvTest, AnEmoticonPlaysForSixtyTicksThenIsCleared) {
    ucAniGIF* a = form().ucAni_BBQS[3];
    a->setGeometry(752, 262, 65, 65); // where the table layout puts it
    receive(2, 3, 7, QString(), QStringLiteral("player4"));
    ASSERT_EQ(shownEmoticon(3), 674);
    EXPECT_EQ(a->size(), QSize(65, 65)) << "the 85-pixel animation is fitted into the player";
    EXPECT_FLOAT_EQ(a->Screen().DrawScaleX, 65.0f / 85.0f);
    EXPECT_EQ(a->Action(), 1) << "building frames 2 on, then playing";
    // The lifetime is counted in timer calls: after 59 the animation must still be loaded, and the
    // 60th call unloads it, clears its resource number and stops the action.
    for (int i = 0; i < 59; ++i)
        form().TimerBong_Timer();
    EXPECT_EQ(a->FrameCount(), 8);
    form().TimerBong_Timer();
    EXPECT_EQ(a->FrameCount(), 0);
    EXPECT_EQ(shownEmoticon(3), 0);
    EXPECT_EQ(a->Action(), 0);
}

TEST_F(ChatRecvTest, BeforeTheSeatIsKnownOnlyTheNameCanPlaceAnEmoticon) {
    // With the local seat bit unset, bit 1 matches no entry of custom, and the sender name is used
    // instead: player3 is entry 2, which shows 667 + 4 = 671.
    custom[0].seat = 0;
    receive(1, 3, 4, QString(), QStringLiteral("player3"));
    EXPECT_EQ(shownEmoticon(2), 671);
    receive(1, 3, 5, QString(), QStringLiteral("nobody"));
    // Seat 2 still plays 671 from the frame before, so the check is that 672, the resource of
    // number 5, appears nowhere, not that the players are empty.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(shownEmoticon(i), 672) << i;
    EXPECT_FALSE(log().contains(QStringLiteral("您使用动态表情，消耗50金币!")));
    // When the name has to place the emoticon, it also decides who pays: the local account name
    // brings the fee notice that the unknown name did not.
    receive(1, 3, 5, QString(), QStringLiteral("player1"));
    EXPECT_TRUE(log().contains(QStringLiteral("您使用动态表情，消耗50金币!")));
}

TEST_F(ChatRecvTest, PropsFramesGoToThePluginOnly) {
    // The frame carries ordinary chat text as well, so an empty log shows that the value in bytes
    // 238 and 239, high byte first, keeps it out of the chat: 1 * 256 + 16 = 272, and later 1 *
    // 256 + 4 = 260.
    Frame f = FB::Make(19, 8, {0, 0, 0, 0});
    FB::PutText(f, 16, QStringLiteral("小李说道: 道具"));
    f[238] = 1;
    f[239] = 16; // 272
    receiveFrame(f);
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(ChatBlinkCount, 0);

    FakePropDll plugin;
    PropDllObj = &plugin;
    Prop_GameDllState = 1;
    f[239] = 4; // 260
    receiveFrame(f);
    EXPECT_EQ(plugin.received, 1);
    EXPECT_TRUE(log().isEmpty());
    // The global points at a local object, so it must be cleared before the test returns and the
    // plugin is destroyed.
    PropDllObj = nullptr;
    Prop_GameDllState = 0;
}

} // namespace

namespace {

TEST_F(ChatRecvTest, TheChatLogKeepsOnlyItsLastRows) {
    for (int i = 0; i < 3 * Talk::kMaxRows; ++i)
        receive(8, 0, 0, QStringLiteral("小李说道: 第%1句").arg(i), QStringLiteral("player2"));
    const QStringList rows = log();
    ASSERT_EQ(rows.size(), Talk::kMaxRows);
    EXPECT_EQ(rows.back(), QStringLiteral("小李说道: 第%1句").arg(3 * Talk::kMaxRows - 1));
    EXPECT_EQ(Talk::instance().Text1->currentRow(), Talk::kMaxRows - 1) << "the newest line is shown";
}

TEST_F(ChatRecvTest, ALargePhraseFileIsReadOncePerSection) {
    // 200 000 keys: read again for every phrase, this took seconds; once per section it is quick.
    QByteArray text = "[Phrase1]\r\nnum=1000\r\n";
    for (int k = 1; k <= 1000; ++k)
        text += QByteArray::number(k) + "=phrase " + QByteArray::number(k) + "\r\n";
    // These keys still belong to Phrase1, so they lie between the first list and the Phrase2
    // header and must be passed over to reach the second list.
    for (int k = 0; k < 200000; ++k)
        text += "filler" + QByteArray::number(k) + "=x\r\n";
    // NUM in capitals must still be found as the count, and the second key 1 must not replace the
    // first, so the list is a, b.
    text += "[Phrase2]\r\nNUM=2\r\n1=a\r\n2=b\r\n1=not the first\r\n";
    QFile f(ClientState::FreshProgramFolder() + QStringLiteral("/chat.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    // Closing writes out what QFile still buffers; the lists are read from the file just below.
    f.close();
    // An instance that already exists would keep its old lists, so it is destroyed and the next
    // instance() call builds them from the new file.
    huifu::destroyInstance();
    const huifu& h = huifu::instance();
    ASSERT_EQ(h.List1->count(), 1000);
    EXPECT_EQ(h.List1->item(999)->text(), QStringLiteral("phrase 1000"));
    ASSERT_EQ(h.List2->count(), 2) << "keys without case";
    EXPECT_EQ(h.List2->item(0)->text(), QStringLiteral("a")) << "the first of a name wins";
}

} // namespace
