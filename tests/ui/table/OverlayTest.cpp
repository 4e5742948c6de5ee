// Overlays that run on their own once started: the start countdown of command 13, the seat-shuffle caption,
// the props tip and chest reveal, and the advert panel against a loopback page server.
#include "dispatch/MsgDecode.h"
#include "link/frmExit.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/Settings.h"
#include "platform/WebBrowser.h"
#include "rewards/Mod_Prop.h"
#include "support/FakePropDll.h"
#include "support/PageServer.h"
#include "support/ScriptedServer.h"
#include "ui/table/InputFixture.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

class Overlay : public InputFixture {
  protected:
    // One tick of a timer after its interval has passed on the fake clock.
    static void Step(Timer* t) {
        ASSERT_TRUE(t->Enabled());
        ASSERT_GT(t->Interval(), 0);
        Clock::Advance(t->Interval());
        t->fire();
    }
    static int Shown() {
        int shown = -1;
        for (int i = 0; i <= 2; ++i)
            if (F().Picture_ani[i]->isVisible()) shown = shown == -1 ? i : 9;
        return shown;
    }
};

TEST_F(Overlay, CountdownCommandShowsThreePicturesThenEnds) {
    MainForm& f = F();
    f.show();
    Rinfo = MsgHead();
    Rinfo.cmd = 13;
    Rinfo.Value[0] = 2;
    MsgDecode(Rinfo);
    EXPECT_EQ(CountdownAnim, -1);
    EXPECT_EQ(Shown(), 0);
    Step(f.Timer_ani);
    EXPECT_EQ(Shown(), 1);
    Step(f.Timer_ani);
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(CountdownAnim, -1);
    Step(f.Timer_ani);
    EXPECT_EQ(Shown(), -1);
    EXPECT_EQ(CountdownAnim, 0);
    EXPECT_FALSE(f.Timer_ani->Enabled());
    // The exit dialog no longer warns that a game is starting.
    int16_t exitButton = 8;
    f.AnNiu_Click(exitButton);
    EXPECT_FALSE(frmExit::instance().Label3->isVisible());
    // Any other first value starts nothing.
    Rinfo.Value[0] = 1;
    MsgDecode(Rinfo);
    EXPECT_EQ(CountdownAnim, 0);
}

TEST_F(Overlay, ShuffleCaptionCyclesEveryThreeHundredMilliseconds) {
    MainForm& f = F();
    ShuffleCaption[0] = QStringLiteral("正在随机换座中..");
    ShuffleCaption[1] = QStringLiteral("正在随机换座中...");
    ShuffleCaption[2] = QStringLiteral("正在随机换座中....");
    ShuffleCaption[3] = QStringLiteral("正在随机换座中.....");
    // The continue prompt allows a shuffle (byte 11); the ready button then starts the display.
    AnNiuOff[2] = 0;
    HandStarted = -1;
    Msg = {};
    Msg[3] = 16;
    Msg[11] = 1;
    Rinfo = MsgHead();
    Rinfo.cmd = 16;
    Rinfo.Value[1] = 1;
    MsgDecode(Rinfo);
    ASSERT_TRUE(ShuffleAllowed && ShuffleAsk);
    f.WebBrowser2->AllowedHost = QStringLiteral("ad.example");
    ShuffleAdUrl = QStringLiteral("http://ad.example/p.gamead");
    int16_t ready = 2;
    f.AnNiu_Click(ready);
    EXPECT_FALSE(f.ImgShuffle->isHidden());
    EXPECT_EQ(f.ImgShuffle->FrameCount(), 8) << "the turning arrows play, not a still";
    EXPECT_EQ(f.ImgShuffle->size(), QSize(96, 96));
    EXPECT_EQ(f.ImgShuffle->Action(), f.ImgShuffle->isVisible() ? 1 : 2);
    EXPECT_FALSE(f.LblShuffle->isHidden());
    EXPECT_FALSE(f.WebBrowser2->isHidden());
    EXPECT_EQ(f.WebBrowser2->LocationURL, ShuffleAdUrl);
    EXPECT_EQ(f.TimerShuffle->Interval(), 300);
    QStringList seen{f.LblShuffle->text()};
    for (int i = 0; i < 5; ++i) {
        Step(f.TimerShuffle);
        seen << f.LblShuffle->text();
    }
    const QString two = ShuffleCaption[0], three = ShuffleCaption[1], four = ShuffleCaption[2],
                  five = ShuffleCaption[3];
    EXPECT_EQ(seen, (QStringList{two, two, three, four, five, two}));

    // The new seating ends the display.
    Msg = {};
    Msg[3] = 16;
    Msg[6] = 1;
    Msg[15] = 2;
    Rinfo = MsgHead();
    Rinfo.cmd = 16;
    Rinfo.seat = 1;
    Rinfo.Value[3] = 2;
    MsgDecode(Rinfo);
    EXPECT_TRUE(f.ImgShuffle->isHidden());
    EXPECT_TRUE(f.LblShuffle->isHidden());
    EXPECT_TRUE(f.WebBrowser2->isHidden());
}

TEST_F(Overlay, TipLivesItsTicksAndNeverOverflows) {
    MainForm& f = F();
    struct Case {
        int32_t tick, life;
        int ticksShown; // ticks after which the tip is gone; -1 = stays without a timer
    } cases[] = {{100, 30, 30}, {50, 1, 1}, {0, 5, -1}, {100, 0, -1}, {10, 100000, 32767}};
    for (const Case& c : cases) {
        f.TimerProp->setEnabled(false);
        Mod_Prop::Prop_ShowTip(QStringLiteral("道具提示"), {200, 30, 10, 10}, {c.tick, c.life, 12, 255, 2});
        EXPECT_FALSE(f.LbProp->isHidden());
        EXPECT_EQ(f.LbProp->text(), QStringLiteral("道具提示"));
        if (c.ticksShown < 0) {
            EXPECT_FALSE(f.TimerProp->Enabled());
            EXPECT_EQ(TipOn, 0);
            continue;
        }
        EXPECT_EQ(f.TimerProp->Interval(), c.tick);
        for (int i = 1; i < c.ticksShown; ++i)
            Step(f.TimerProp);
        EXPECT_FALSE(f.LbProp->isHidden()) << c.life;
        Step(f.TimerProp);
        EXPECT_TRUE(f.LbProp->isHidden()) << c.life;
        EXPECT_EQ(TipOn, 0);
        EXPECT_FALSE(f.TimerProp->Enabled());
    }
    // A lifetime below one tick, however it came about, ends at the first tick.
    TipOn = -1;
    TipRepeat = -3;
    TipTick = 0;
    f.LbProp->show();
    f.TimerProp->setInterval(50);
    f.TimerProp->setEnabled(true);
    Step(f.TimerProp);
    EXPECT_TRUE(f.LbProp->isHidden());
    EXPECT_EQ(TipOn, 0);
}

TEST_F(Overlay, ChestRevealStepsThenPlacesChestsAndEndsTheHand) {
    MainForm& f = F();
    FakePropDll plugin;
    struct Case {
        int16_t state;
        int16_t own;
        int64_t pausedMs;
        bool labelHidden;
    } cases[] = {{2, 1, 2000, true}, {0, -1, 1000, false}};
    for (const Case& c : cases) {
        PropDllObj = &plugin;
        Prop_GameDllState = c.state;
        plugin.gifs.clear();
        plugin.showNext = 0;
        Prop_BaoChs[0] = c.own;
        f.LbProp->show();
        // A tip shown meanwhile is not counted down.
        TipOn = -1;
        TipRepeat = 1;
        TipTick = 0;
        FlyOn = -1;
        FlyStep = 0;
        FlyStepMax = 3;
        f.TimerProp->setInterval(40);
        f.TimerProp->setEnabled(true);
        Step(f.TimerProp);
        Step(f.TimerProp);
        EXPECT_EQ(FlyStep, 2);
        EXPECT_EQ(TipTick, 0);
        const int64_t before = Clock::FakePausedMs();
        Step(f.TimerProp);
        EXPECT_EQ(FlyOn, 0);
        EXPECT_FALSE(f.TimerProp->Enabled());
        EXPECT_EQ(Clock::FakePausedMs() - before, c.pausedMs);
        EXPECT_EQ(f.LbProp->isHidden(), c.labelHidden);
        if (c.state > 0) {
            EXPECT_EQ(plugin.gifs, (std::vector<std::pair<int, bool>>{{1, false}}));
            EXPECT_EQ(plugin.showNext, 1);
        } else {
            EXPECT_TRUE(plugin.gifs.empty());
            EXPECT_EQ(plugin.showNext, 0);
        }
    }
    PropDllObj = nullptr;
    Prop_GameDllState = 0;
}

// The advert panel with the real page helper, against pages served on loopback.
class AdvertPanel : public Overlay {
  protected:
    static void SetUpTestSuite() {
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    }
    static void TearDownTestSuite() {
        WebBrowser::SetHelper({});
        WebBrowser::SetLimits(WebBrowser::DefaultLimits());
    }
    void SetUp() override {
        Overlay::SetUp();
        WebBrowser::SetEngineEnabled(true);
        // A loaded machine may start the helper and load a page slowly.
        WebBrowser::SetHelper({});
        WebBrowser::Limits l;
        l.startMs = 60000;
        l.silentMs = l.loadMs = 30000;
        WebBrowser::SetLimits(l);
        pages.Serve(QStringLiteral("/ad"), "<html><body style='background:#fc0'>advert</body></html>");
        pages.Serve(QStringLiteral("/ad.gamead"), "<html><body>shuffle advert</body></html>");
        ClientState::FreshProgramFolder();
        Profile::WriteString(QStringLiteral("settings"), QStringLiteral("AdvertHost"),
                             QStringLiteral("127.0.0.1"), Settings::FilePath());
        F().show();
    }
    void TearDown() override {
        WebBrowser::SetEngineEnabled(false);
        Overlay::TearDown();
    }
    // The login reply naming an advert page.
    void Login(const QString& page) {
        Msg = {};
        Msg[3] = 18;
        Msg[15] = 1;
        const QByteArray name = page.toLatin1();
        for (int i = 0; i < name.size() && i < 100; ++i)
            Msg[static_cast<size_t>(16 + i)] = static_cast<uint8_t>(name[i]);
        Rinfo = MsgHead();
        Rinfo.cmd = 18;
        Rinfo.Value[3] = 1;
        MsgDecode(Rinfo);
    }
    bool Loaded(int requests) {
        return WaitUntil([&] { return pages.Requests() >= requests; }, 30000) &&
               (WaitUntil([] { return false; }, 1500), true);
    }
    PageServer pages;
};

TEST_F(AdvertPanel, PageOpensOverBirdAndAFailureHidesItForGood) {
    MainForm& f = F();
    Login(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(Loaded(1));
    EXPECT_TRUE(f.WebBrowser1->isVisible());
    EXPECT_EQ(f.WebBrowser1->pos(), f.Bird->pos() + QPoint(2, 2));
    EXPECT_EQ(AdFailed, 0);
    EXPECT_EQ(ShuffleAdUrl, pages.Url(QStringLiteral("/ad.gamead")));
    // The page's pixels are in the panel; no context menu over the advert.
    EXPECT_TRUE(
        WaitUntil([&] { return f.WebBrowser1->Frame().pixelColor(5, 5) == QColor(0xff, 0xcc, 0); }, 10000));
    EXPECT_FALSE(f.WebBrowser1->onContextMenu());

    Login(pages.Url(QStringLiteral("/gone")));
    ASSERT_TRUE(Loaded(2));
    EXPECT_FALSE(f.WebBrowser1->isVisible());
    EXPECT_EQ(AdFailed, -1);
    // Nor is its page opened again.
    Login(pages.Url(QStringLiteral("/ad")));
    EXPECT_FALSE(f.WebBrowser1->isVisible());
    EXPECT_EQ(f.WebBrowser1->LocationURL, pages.Url(QStringLiteral("/gone")));
    WaitUntil([] { return false; }, 500);
    EXPECT_EQ(pages.Requests(QStringLiteral("/ad")), 1);
}

TEST_F(AdvertPanel, ShufflePageOpensUnderThePictureAndHidesOnError) {
    MainForm& f = F();
    Login(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(Loaded(1));
    AnNiuOff[2] = 0;
    HandStarted = -1;
    ShuffleAllowed = ShuffleAsk = -1;
    int16_t ready = 2;
    f.AnNiu_Click(ready);
    ASSERT_TRUE(Loaded(2));
    EXPECT_TRUE(f.WebBrowser2->isVisible());
    // Each panel has a helper of its own; the shuffle panel's runs only while it shows.
    const qint64 first = f.WebBrowser1->HelperPid(), second = f.WebBrowser2->HelperPid();
    EXPECT_NE(second, 0);
    EXPECT_NE(second, first);
    f.WebBrowser2->hide();
    EXPECT_EQ(f.WebBrowser2->HelperPid(), 0);
    EXPECT_EQ(f.WebBrowser1->HelperPid(), first);
    ShuffleAdUrl = pages.Url(QStringLiteral("/none.gamead"));
    f.WebBrowser2->Navigate(ShuffleAdUrl);
    f.WebBrowser2->show();
    // A new helper starts for it first.
    EXPECT_TRUE(WaitUntil([&] { return !f.WebBrowser2->isVisible(); }, 30000));
    EXPECT_EQ(pages.Requests(QStringLiteral("/none.gamead")), 1);
    EXPECT_EQ(f.WebBrowser2->HelperPid(), 0);
    EXPECT_EQ(AdFailed, 0); // only the first panel remembers its failure
    EXPECT_TRUE(f.WebBrowser1->isVisible());
    EXPECT_EQ(f.WebBrowser1->HelperPid(), first);
}

// A helper that is missing, ends at once, never answers or speaks nonsense is a page that failed: the panel
// goes and stays hidden, and the table goes on.
TEST_F(AdvertPanel, BrokenHelperHidesThePanelAndTheTablePlaysOn) {
    MainForm& f = F();
    QTemporaryDir dir;
    const auto script = [&](const char* name, const QByteArray& body) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n" + body + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file.fileName();
    };
    const struct {
        const char* name;
        QString program;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("no-such-helper"))},
        {"exits at once", script("exits", "exit 0")},
        {"never answers", script("mute", "exec sleep 60")},
        {"speaks nonsense", script("nonsense", "printf '\\000\\000\\000\\001x' >&3\nexec sleep 60")},
    };
    for (const auto& c : cases) {
        AdFailed = 0;
        f.WebBrowser1->hide();
        WebBrowser::SetHelper(c.program);
        WebBrowser::Limits l;
        l.startMs = 1000;
        WebBrowser::SetLimits(l);
        Login(pages.Url(QStringLiteral("/ad")));
        EXPECT_TRUE(WaitUntil([] { return AdFailed == -1; }, 10000)) << c.name;
        EXPECT_FALSE(f.WebBrowser1->isVisible()) << c.name;
        EXPECT_EQ(pages.Requests(), 0) << c.name;
        // The table still answers: the ready button starts the shuffle display, whose panel fails the same
        // way.
        AnNiuOff[2] = 0;
        HandStarted = -1;
        ShuffleAllowed = ShuffleAsk = -1;
        int16_t ready = 2;
        f.AnNiu_Click(ready);
        EXPECT_TRUE(WaitUntil([&] { return !f.WebBrowser2->isVisible(); }, 10000)) << c.name;
        EXPECT_TRUE(f.ImgShuffle->isVisible()) << c.name;
    }
}

} // namespace
