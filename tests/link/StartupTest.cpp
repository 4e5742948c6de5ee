// Command line, login frame, screen fit, start-up refusals and the load step.
#include "dispatch/UserDetail.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/classIniFile.h"
#include "match/Mod_Match.h"
#include "platform/MsgBox.h"
#include "platform/PictureStore.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/SoundDevice.h"
#include "platform/Timer.h"
#include "platform/WindowLink.h"
#include "support/ClientState.h"
#include "support/FakeHall.h"
#include "support/FifoWatch.h"
#include "support/ScriptedServer.h"
#include "table/Image_Resource.h"
#include "table/Mod_Resource.h"
#include "table/Mod_Sound.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLockFile>
#include <gtest/gtest.h>

namespace {

// ReadCmdLine, BuildLoginFrame, FitWindow and Form_Load leave their results in globals and in the
// form, so each test starts from reset state and a new program folder. form() asks for the
// instance at each call instead of keeping a reference.
class StartupTest : public ::testing::Test {
  protected:
    // One test below also calls this by hand to get a second clean start within its loop, so it
    // has to work when run more than once.
    void SetUp() override {
        ClientState::Reset();
        folder = ClientState::FreshProgramFolder();
    }
    MainForm& form() { return MainForm::instance(); }
    QString folder;
};

// ---- Command line ---------------------------------------------------------------------------------------

TEST_F(StartupTest, FullLineStoresItsFields) {
    // Fields are counted from 1 and separated by "$": the name is field 1, the port 4, the proxy
    // type 6, the custom lobby flag 11, the hall 12 and the match 16. The blanks around the line
    // must not end up in the name, and the extra field behind the match must not make the line
    // fail.
    form().ReadCmdLine(QStringLiteral(
        "  alice$TICKET$10.0.0.2$40000$好运来$0$10.0.0.9$1080$pu$pp$0$大厅$桌$1$7$101$junk$  "));
    EXPECT_EQ(WatchMode, 0);
    EXPECT_EQ(custom[0].name, QStringLiteral("alice"));
    EXPECT_EQ(CmdLineUser, QStringLiteral("alice"));
    EXPECT_EQ(UserTicket, QStringLiteral("TICKET"));
    EXPECT_EQ(GameServer.host, QStringLiteral("10.0.0.2"));
    EXPECT_EQ(GameServer.port, 40000) << "ports above 32767 are valid";
    EXPECT_EQ(RoomTitle, QStringLiteral("好运来"));
    EXPECT_EQ(ProxyType, 0);
    EXPECT_EQ(ProxyHost.host, QStringLiteral("10.0.0.9"));
    EXPECT_EQ(ProxyHost.port, 1080);
    EXPECT_EQ(ProxyAuth.user, QStringLiteral("pu"));
    EXPECT_EQ(ProxyAuth.userLen, 2);
    EXPECT_EQ(ProxyAuth.passwordLen, 2);
    EXPECT_EQ(CustomLobby, 0);
    EXPECT_EQ(HallTitle, QStringLiteral("大厅"));
    EXPECT_EQ(CustomCaption, QStringLiteral("桌"));
    EXPECT_EQ(Prop_swicth, 1);
    EXPECT_EQ(PropArg15, 7);
    EXPECT_EQ(G_MatchID, 101) << "field 16 names the match whose table this is";
}

// Field 16 is optional: a line without it, or with anything but a whole 32-bit number, is an ordinary table.
TEST_F(StartupTest, MatchFieldCases) {
    // 2147483647 is the largest 32-bit number, so one more falls back to 0, while -3 is a whole
    // number and is taken as it stands. The null entry leaves the field out, so that the line ends
    // after field 15.
    const struct {
        const char* field16;
        int32_t id;
    } cases[] = {{"", 0},  {"7", 7},    {"2147483647", 2147483647}, {"2147483648", 0}, {"-3", -3}, {"1.5", 0},
                 {"x", 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        // Without a reset in each round, an id left by the case before could pass for this one's
        // result or hide that a bad field failed to give 0.
        ClientState::Reset();
        QString line = QStringLiteral("u$t$h$80$R$0$$0$$$0$H$$0$0$");
        if (c.field16) line += QString::fromUtf8(c.field16) + QLatin1Char('$');
        // A bad match field is forgiven, unlike a bad port or connection mode, which
        // CommandLineCases expects to throw.
        EXPECT_NO_THROW(form().ReadCmdLine(line)) << line.toStdString();
        EXPECT_EQ(G_MatchID, c.id) << line.toStdString();
    }
    ClientState::Reset();
    form().ReadCmdLine(QStringLiteral("u$t$h$80$R$1001")); // a spectator's line has no such field
    EXPECT_EQ(G_MatchID, 0);
}

TEST_F(StartupTest, CommandLineCases) {
    // In these cases the end of the line decides the mode: a line that ends in "$" is a player's
    // and gives 0, one that does not is a spectator's and gives -1, the value used for true. The
    // same goes for the lobby flag, where field 11 has to be the number 1 ("1" or "1.0") to give
    // -1; "2", "abc" and an empty field give 0.
    struct Case {
        const char* line;
        bool error;
        int16_t watch, lobby, proxyType;
        int32_t port;
        double watchNo;
        const char* hall;
    } cases[] = {
        {"u$t$1.2.3.4$80$", false, 0, 0, 0, 80, 0, ""},       // missing fields keep start values
        {"u$t$1.2.3.4$80$R$$", true, 0, 0, 0, 80, 0, ""},     // empty numeric field
        {"u$t$1.2.3.4$8x$", true, 0, 0, 0, 0, 0, ""},         // not a number
        {"u$t$1.2.3.4$65535$", false, 0, 0, 0, 65535, 0, ""}, // the highest port
        {"u$t$1.2.3.4$65536$", true, 0, 0, 0, 0, 0, ""},      // no such port
        {"u$t$1.2.3.4$-1$", true, 0, 0, 0, 0, 0, ""},
        {"u$t$1.2.3.4$80.5$", false, 0, 0, 0, 80, 0, ""}, // rounded half to even
        {"u$t$h$80$R$32768$", true, 0, 0, 0, 80, 0, ""},  // connection mode is 16-bit
        {"u$t$h$80$R$5$", false, 0, 0, 5, 80, 0, ""},
        {"u$t$h$80$R$12345", false, -1, 0, 0, 80, 12345, ""}, // watch mode: the watched player
        {"u$t$h$80$R$9$x", true, -1, 0, 0, 80, 0, ""},        // watched number not a number
        {"u$t$h$80", false, -1, 0, 0, 0, 0, ""},              // fewer than five "$": not stored
        {"u$t$h$80$R$0$$0$$$1$H$$0$0$", false, 0, -1, 0, 80, 0, "H"},
        {"u$t$h$80$R$0$$0$$$1.0$H$$0$0$", false, 0, -1, 0, 80, 0, "H"},
        {"u$t$h$80$R$0$$0$$$2$H$$0$0$", false, 0, 0, 0, 80, 0, "H"},
        {"u$t$h$80$R$0$$0$$$abc$$$0$0$", false, 0, 0, 0, 80, 0, ""},
        {"u$t$h$80$R$0$$0$$$$H$$0$0$", false, 0, 0, 0, 80, 0, "H"}, // empty field 11: no custom lobby
    };
    for (const Case& c : cases) {
        ClientState::Reset();
        const QString line = QString::fromUtf8(c.line);
        if (c.error) {
            // For a refused line just the exception counts. The other columns of such a case are
            // not compared, so they say nothing about what was stored before the throw.
            EXPECT_THROW(form().ReadCmdLine(line), StartupError) << c.line;
            continue;
        }
        EXPECT_NO_THROW(form().ReadCmdLine(line)) << c.line;
        EXPECT_EQ(WatchMode, c.watch) << c.line;
        EXPECT_EQ(CustomLobby, c.lobby) << c.line;
        EXPECT_EQ(ProxyType, c.proxyType) << c.line;
        EXPECT_EQ(GameServer.port, c.port) << c.line;
        EXPECT_EQ(Detail[0].userNo, c.watchNo) << c.line;
        EXPECT_EQ(HallTitle, QString::fromUtf8(c.hall)) << c.line;
    }
}

TEST_F(StartupTest, ProxyCredentialsLongerThanTheirLengthByteAreRefused) {
    // SOCKS5 sends the length of a user name in one byte, so 255 letters is the longest name that
    // can be described and 256 is the first that cannot.
    const QString longUser(256, QLatin1Char('a'));
    EXPECT_THROW(form().ReadCmdLine(QStringLiteral("u$t$h$80$R$5$p$1$%1$pw$").arg(longUser)), StartupError);
    // Clears whatever the refused line stored before it threw, so that the length checked below
    // comes from the second line.
    ClientState::Reset();
    EXPECT_NO_THROW(form().ReadCmdLine(QStringLiteral("u$t$h$80$R$5$p$1$%1$pw$").arg(QString(255, 'a'))));
    EXPECT_EQ(ProxyAuth.userLen, 255);
}

TEST_F(StartupTest, RoomTitleFontRule) {
    // At scale 1 a title of ten characters gives 0 and one of eleven gives 10. At 0.78125, the
    // scale ScreenFit expects for windows lower than 768, a short title gives 10 and one of eleven
    // characters gives 8.
    struct Case {
        float scale;
        const char* title;
        int font;
    } cases[] = {{1.0f, "0123456789", 0},
                 {1.0f, "0123456789A", 10},
                 {0.78125f, "短", 10},
                 {0.78125f, "0123456789A", 8}};
    for (const Case& c : cases) {
        ClientState::Reset();
        // The font is picked while the line is read, so the scale has to be in place before
        // ReadCmdLine, and it is set after the reset so that the reset cannot undo it.
        ScaleX = c.scale;
        form().ReadCmdLine(QStringLiteral("u$t$h$80$%1$").arg(QString::fromUtf8(c.title)));
        EXPECT_EQ(LocationFontSize, c.font) << c.title;
    }
}

TEST_F(StartupTest, EmptyLineIsRefusedWithTheSystemsMessage) {
    // A line of nothing but blanks counts as empty. The end of the program reaches the test as a
    // Process::Ended exception, and the message box is recorded instead of waiting for a click, so
    // both can be checked here.
    EXPECT_THROW(form().ReadCmdLine(QStringLiteral("   ")), Process::Ended);
    ASSERT_EQ(MsgBox::Recorded().size(), 1u);
    EXPECT_EQ(MsgBox::Recorded()[0].text, QStringLiteral("本游戏需从游戏大厅中启动！"));
    EXPECT_EQ(MsgBox::Recorded()[0].title, QStringLiteral("警告"));
}

// ---- Login frame --------------------------------------------------------------------------------------

TEST_F(StartupTest, LoginFrameLayout) {
    custom[0].name = QStringLiteral("alice");
    UserTicket = QStringLiteral("T0K");
    form().BuildLoginFrame();
    // The expected frame starts as all zeros and is compared as a whole, so the test also fails if
    // the bytes after the name or the ticket hold anything left over.
    Frame want{};
    // Byte 3 holds the command, and 18 is the login. The name follows from byte 16 and the ticket
    // from byte 32.
    want[3] = 18;
    want[14] = 1;
    const char* n = "alice";
    for (int i = 0; n[i]; ++i)
        want[static_cast<size_t>(16 + i)] = static_cast<uint8_t>(n[i]);
    want[32] = 'T';
    want[33] = '0';
    want[34] = 'K';
    EXPECT_EQ(LoginFrame, want);
}

TEST_F(StartupTest, NameOrTicketThatDoesNotFitIsRefused) {
    // The name has bytes 16 to 31, so 16 letters fit and a 17th does not. The ticket starts at
    // byte 32 and may have 228 letters, because 32 + 228 = 260 is where the echo token begins. The
    // last two cases are short enough but hold characters outside ASCII, and they are refused for
    // that, even the accented letter that Latin-1 could store in one byte.
    struct Case {
        QString name, ticket;
        bool ok;
    } cases[] = {
        {QString(16, 'n'), QString(228, 't'), true},
        {QString(17, 'n'), QStringLiteral("t"), false},  // would run into the ticket
        {QStringLiteral("n"), QString(229, 't'), false}, // would run into the echo token
        {QStringLiteral("张三"), QStringLiteral("t"), false},
        {QStringLiteral("n"), QStringLiteral("t\u00e9"), false},
    };
    for (const Case& c : cases) {
        custom[0].name = c.name;
        UserTicket = c.ticket;
        if (c.ok) {
            EXPECT_NO_THROW(form().BuildLoginFrame());
            continue;
        }
        // Caught by hand and not with EXPECT_THROW, because the text of the exception has to be
        // looked at as well.
        try {
            form().BuildLoginFrame();
            ADD_FAILURE() << "accepted " << c.name.toStdString();
        } catch (const StartupError& e) {
            EXPECT_FALSE(e.message.isEmpty());
            // Two cases use the ticket "t", so for them a message with that letter anywhere in it
            // fails this check, even if it does not quote the ticket.
            EXPECT_FALSE(e.message.contains(c.ticket)) << "the ticket is never shown";
        }
    }
}

// ---- Screen fit --------------------------------------------------------------------------------------

// The table as the player sees it after the fit and the layout: the felt fills the upper half (the frame
// was once laid out before the window had its final height and covered it), and where the frame shows,
// its sides run the whole height of the window.
TEST_F(StartupTest, ScreenFit) {
    // w and h are the screen, winW and winH the window made for it, skins the expected
    // InitSkinCalls and pic the place of the table picture. With room on all sides the window is 8
    // + 1024 + 8 = 1040 wide and 20 + 768 + 8 = 796 high. On 1280 x 720 and 1366 x 768 just the
    // sides fit, so the picture starts at height 0, and on screens 1024 wide or less there is no
    // frame.
    struct Case {
        int w, h;
        int winW, winH, skins;
        QRect pic;
        float scale;
    } cases[] = {
        {1280, 1024, 1040, 796, 2, QRect(8, 20, 1024, 768), 1.0f},
        {1024, 768, 1024, 768, 0, QRect(0, 0, 1024, 768), 1.0f},
        {1280, 720, 1040, 720, 1, QRect(8, 0, 1024, 720), 0.78125f},
        {1366, 768, 1040, 768, 1, QRect(8, 0, 1024, 768), 1.0f},
        {1024, 600, 1024, 600, 0, QRect(0, 0, 1024, 600), 0.78125f},
        {800, 600, 800, 600, 0, QRect(0, 0, 800, 600), 0.78125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        ClientState::Reset();
        form().FitWindow(c.w, c.h);
        EXPECT_EQ(form().size(), QSize(c.winW, c.winH));
        EXPECT_EQ(form().InitSkinCalls, c.skins);
        EXPECT_EQ(form().Pic1->geometry(), c.pic);
        EXPECT_FLOAT_EQ(ScaleX, c.scale);
        EXPECT_FLOAT_EQ(ScaleY, c.scale);

        Image_Resource::InitResIds();
        NewGame::InitDeskLayout();
        form().show();
        // This picture and the skin below are both turned into RGB32, which reads back as fully
        // opaque, so that their pixel values can be compared directly.
        const QImage shot = form().grab().toImage().convertToFormat(QImage::Format_RGB32);
        // grab() works in device pixels, so this also stops the test on a scaled display, where
        // the fixed coordinates below would point at other places.
        ASSERT_EQ(shot.size(), form().size());
        int felt = 0, black = 0, all = 0;
        // Every fourth pixel in both directions is enough for a share of the area and keeps the
        // loop short: one pixel in sixteen is looked at.
        for (int y = 0; y < shot.height() / 2; y += 4)
            for (int x = 0; x < shot.width(); x += 4) {
                const QRgb p = shot.pixel(x, y);
                ++all;
                // Adds 1 for a pixel that is clearly greener than red and greener than blue. The
                // comparison leaves room for shading in the felt picture, which an exact colour
                // would not.
                felt += qGreen(p) > qRed(p) + 20 && qGreen(p) > qBlue(p);
                black += qRed(p) < 16 && qGreen(p) < 16 && qBlue(p) < 16;
            }
        // Whole numbers instead of a division: felt * 10 > all * 8 asks for more than 80 percent
        // felt, and black * 100 < all for less than 1 percent black.
        EXPECT_GT(felt * 10, all * 8) << "felt in the upper half";
        EXPECT_LT(black * 100, all) << "black in the upper half";
        if (c.skins > 0) {
            const QImage skin = PictureStore::Image(2000).convertToFormat(QImage::Format_RGB32);
            // The same row of the skin is expected near the top, in the middle and near the
            // bottom, since the sides repeat one strip. A frame laid out for a lower window would
            // fail at the last of the three heights.
            for (int y : {30, c.winH / 2, c.winH - 30}) {
                EXPECT_EQ(shot.pixel(3, y), skin.pixel(3, 116)) << "left side at " << y;
                EXPECT_EQ(shot.pixel(c.winW - 2, y), skin.pixel(44, 116)) << "right side at " << y;
            }
            // Column 4 lies left of the table picture, which starts at 8, so the corner can be
            // seen even where the picture reaches down to the bottom edge.
            EXPECT_EQ(shot.pixel(4, c.winH - 3), skin.pixel(4, 217)) << "bottom-left corner";
        }
    }
}

// ---- The load step ------------------------------------------------------------------------------------

TEST_F(StartupTest, SecondInstanceIsRefused) {
    // Holding the lock file plays the part of a table that is already running. QLockFile refuses a
    // second lock from the same process too, and the lock is given up when this object goes out of
    // scope. The zero makes tryLock return at once.
    QLockFile other(folder + QStringLiteral("/tesmor-table.lock"));
    ASSERT_TRUE(other.tryLock(0));
    MainForm::CommandLine = QStringLiteral("u$t$127.0.0.1$1$");
    EXPECT_THROW(form().Form_Load(), Process::Ended);
    ASSERT_EQ(MsgBox::Recorded().size(), 1u);
    EXPECT_EQ(MsgBox::Recorded()[0].text, QStringLiteral("Tesmor麻将游戏已经运行！"));
    EXPECT_EQ(MsgBox::Recorded()[0].title, QStringLiteral("警告"));
}

TEST_F(StartupTest, LoadConnectsCreatesTheVideoFileAndLinksTheHall) {
    // A hall other than the one on the command line, so that the checks below can tell which of
    // the two is in use before and after the load.
    Profile::WriteString(QStringLiteral("settings"), QStringLiteral("HallCaption"),
                         QStringLiteral("LaterHall"), Settings::FilePath());
    QFile old(folder + QStringLiteral("/info.qv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    // The background sound lies where a deployment has it, so that loading it at once would show.
    QDir().mkpath(folder + QStringLiteral("/../common/music"));
    QFile music(folder + QStringLiteral("/../common/music/majiang.wav"));
    ASSERT_TRUE(music.open(QIODevice::WriteOnly));
    // The length is given because the header contains zero bytes, which would otherwise end the
    // literal after five characters.
    music.write(QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16));
    music.close();
    // Has to be in place before the load, so that any search for a sound device during the start
    // is noticed.
    SoundDevice::InstallFake(true);
    // The hall named in the command line must exist before the load, which otherwise ends the
    // program, as MissingHallEndsTheStart shows.
    FakeHall hall(QStringLiteral("StartHall"));
    ScriptedServer server;
    MainForm::CommandLine =
        QStringLiteral("alice$tk$127.0.0.1$%1$Room$0$$0$$$0$StartHall$$0$0$").arg(server.port());
    form().Form_Load();
    EXPECT_FALSE(SoundDevice::DeviceLookedFor()) << "the start looks for no sound device";

    EXPECT_EQ(hall.Restores(), 1) << "the hall named on the command line is restored";
    EXPECT_EQ(HallTitle, QStringLiteral("LaterHall")) << "afterwards the hall is the configured one";
    EXPECT_TRUE(form().isVisible());
    EXPECT_TRUE(form().TimerBong.Enabled());
    EXPECT_TRUE(NeedLogin);
    EXPECT_EQ(TurnTime, 8);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/info.qv")));
    classIniFile video;
    video.INIFileName_Let(folder + QStringLiteral("/vidiosetting.ini"));
    EXPECT_EQ(video.GetIniKey(QStringLiteral("vidiosetting"), QStringLiteral("vidiovalue")),
              QStringLiteral("1"));
    EXPECT_TRUE(WindowLink::Find(Settings::TableCaption())) << "the hall can reach the table window";
    // The connection is completed by the event loop after Form_Load has returned, so the test
    // waits up to three seconds for the server to count it.
    EXPECT_TRUE(WaitUntil([&] { return server.Connections() == 1; }, 3000));
    EXPECT_TRUE(MsgBox::Recorded().empty());
    EXPECT_FALSE(SoundDevice::DeviceLookedFor() || SoundDevice::HasEffect())
        << "the background sound waits for its timer";
    Timer* wait = form().findChild<Timer*>(QStringLiteral("TimerMusic"));
    // An ASSERT and not an EXPECT, because the lines that follow use the pointer.
    ASSERT_TRUE(wait && wait->Enabled());
    EXPECT_EQ(wait->Interval(), Mod_Sound::kMusicDelayMs);
    // Fires the timer by hand, which saves waiting for the real delay. From here on the sound must
    // be loaded, playing and looping.
    wait->fire();
    EXPECT_EQ(SoundDevice::EffectFile(), WavFile[1]);
    EXPECT_TRUE(SoundDevice::EffectPlaying() && SoundDevice::EffectLooping());
    EXPECT_EQ(SoundOn, -1);
    SoundDevice::UninstallFake();
}

// A spectator's start/continue takes no press, so it is dimmed from the load on; a player's is lit.
TEST_F(StartupTest, ASpectatorsStartContinueIsDimmedFromTheLoad) {
    // The first ending closes with "$" and makes a player, the second does not and makes a
    // spectator watching player 1001.
    for (const char* tail : {"Room$0$", "Room$1001"}) {
        SetUp();
        ScriptedServer server;
        // The line stops before field 12, so it names no hall and the load can finish without a
        // FakeHall.
        MainForm::CommandLine = QStringLiteral("alice$tk$127.0.0.1$%1$").arg(server.port()) + tail;
        form().Form_Load();
        const bool watching = WatchMode != 0;
        EXPECT_EQ(watching, QByteArray(tail) == "Room$1001");
        EXPECT_TRUE(form().AnNiu[0]->isEnabled() && form().AnNiu[1]->isEnabled()) << tail;
        // Just the button at index 2 follows the mode. The two before it are enabled for players
        // and spectators alike.
        EXPECT_EQ(form().AnNiu[2]->isEnabled(), !watching) << tail;
    }
}

TEST_F(StartupTest, ExistingVideoFileIsLeftAlone) {
    classIniFile video;
    video.INIFileName_Let(folder + QStringLiteral("/vidiosetting.ini"));
    // "0" differs from the "1" that a load writes when the file is missing, so an overwritten file
    // would show.
    video.WriteIniKey(QStringLiteral("vidiosetting"), QStringLiteral("vidiovalue"), QStringLiteral("0"));
    ScriptedServer server;
    MainForm::CommandLine = QStringLiteral("alice$tk$127.0.0.1$%1$Room$0$").arg(server.port());
    form().Form_Load();
    EXPECT_EQ(video.GetIniKey(QStringLiteral("vidiosetting"), QStringLiteral("vidiovalue")),
              QStringLiteral("0"));
}

// A FIFO at "vidiosetting.ini" does not hold the start, and the setting's write refuses it rather than
// replace it: the table window goes on to the login.
TEST_F(StartupTest, AVideoFileThatIsAFifoDoesNotHoldTheStart) {
    // Opening a FIFO for reading normally blocks until somebody opens it for writing, so a start
    // that simply opened the settings file would hang here.
    FifoWatch fifo(QFile::encodeName(folder + QStringLiteral("/vidiosetting.ini")));
    ASSERT_TRUE(fifo.Made());
    ScriptedServer server;
    MainForm::CommandLine = QStringLiteral("alice$tk$127.0.0.1$%1$Room$0$").arg(server.port());
    form().Form_Load();
    EXPECT_FALSE(fifo.Waited());
    EXPECT_TRUE(fifo.StillThere());
    // A connection at the server proves that the start got past the settings file and on to the
    // network.
    EXPECT_TRUE(WaitUntil([&] { return server.Connections() == 1; }, 3000));
}

TEST_F(StartupTest, CustomLobbyKeepsItsHallAndCaption) {
    FakeHall hall(QStringLiteral("MyLobby"));
    ScriptedServer server;
    MainForm::CommandLine =
        QStringLiteral("bob$tk$127.0.0.1$%1$Room$0$$0$$$1$MyLobby$我的桌子$0$0$").arg(server.port());
    form().Form_Load();
    EXPECT_EQ(form().windowTitle(), QStringLiteral("我的桌子"));
    // The 1 in field 11 makes this a custom lobby: the turn time becomes 1 instead of the 8 of an
    // ordinary load, and the robot mode is switched on.
    EXPECT_EQ(TurnTime, 1);
    EXPECT_EQ(RobotMode, -1);
    EXPECT_EQ(HallTitle, QStringLiteral("MyLobby"));
    EXPECT_TRUE(WindowLink::Find(QStringLiteral("我的桌子")));
}

TEST_F(StartupTest, LoadErrorsRestoreTheHallAndEnd) {
    FakeHall hall(QStringLiteral("H1"));
    // The fields of this line can be read. What fails is the name, which with 27 letters is longer
    // than the 16 the login frame has room for.
    MainForm::CommandLine = QStringLiteral("a-name-that-is-far-too-long$tk$127.0.0.1$80$R$0$$0$$$0$H1$");
    EXPECT_THROW(form().Form_Load(), Process::Ended);
    ASSERT_EQ(MsgBox::Recorded().size(), 1u);
    EXPECT_EQ(MsgBox::Recorded()[0].title, QStringLiteral("警告"));
    // The hall is brought back before the program ends, so that the player is not left without a
    // window.
    EXPECT_EQ(hall.Restores(), 1);

    // A bad field is refused with the start-up message: a port that is no number, a connection type that
    // is neither direct (0) nor SOCKS5 (5), which would otherwise wait at "connecting" for ever.
    for (const char* line : {"a$tk$127.0.0.1$port$R$0$$0$$$0$H1$", "a$tk$127.0.0.1$80$R$7$$0$$$0$H1$"}) {
        ClientState::Reset();
        // Clears the boxes of the load before, so that the count of one below belongs to this line
        // alone.
        MsgBox::ClearRecorded();
        MainForm::CommandLine = QString::fromLatin1(line);
        EXPECT_THROW(form().Form_Load(), Process::Ended) << line;
        ASSERT_EQ(MsgBox::Recorded().size(), 1u) << line;
        EXPECT_EQ(MsgBox::Recorded()[0].text, QStringLiteral("本游戏需从游戏大厅中启动！")) << line;
    }
}

TEST_F(StartupTest, MissingHallEndsTheStart) {
    // The server is there and can be reached, which leaves the missing hall as the reason for the
    // end.
    ScriptedServer server;
    MainForm::CommandLine = QStringLiteral("a$tk$127.0.0.1$%1$R$0$$0$$$0$NoSuchHall$").arg(server.port());
    EXPECT_THROW(form().Form_Load(), Process::Ended);
}

TEST_F(StartupTest, BossKeyAndRestorePutBackTheTurnTime) {
    FakeHall hall(QStringLiteral("Orvik山庄"));
    HallTitle = QStringLiteral("Orvik山庄");
    // Three different values, so that putting back a fixed default instead of the saved turn time
    // would fail at least two of the rounds.
    for (int16_t before : {int16_t(1), int16_t(8), int16_t(15)}) {
        TurnTime = before;
        form().show();
        int16_t key = 112, shift = 0;
        // The turn time has to be saved by this call, because the test clears it right afterwards.
        form().Form_KeyDown(key, shift);
        EXPECT_EQ(BossKey, -1);
        TurnTime = 0; // the table's boss key clears it while hidden
        form().showNormal();
        // The restoring is done in the resize handler. Calling it directly keeps the test
        // independent of when the window system reports the new size.
        form().Form_Resize();
        EXPECT_EQ(BossKey, 0);
        EXPECT_EQ(TurnTime, before);
    }
    // One for each round at least; further requests to minimise are allowed.
    EXPECT_GE(hall.Minimises(), 3);
}

} // namespace
