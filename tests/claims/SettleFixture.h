/*
 * Hand state lives in globals such as FenInfo, custom and HandResultPending, which would carry
 * over from one test to the next, so each test starts by dropping the singletons and blanking
 * those globals. SetUp redirects TESMOR_HOME and installs the fake clock before it creates the
 * window, then overwrites the hand state once the layout calls have run. Tests fill FenInfo
 * through coinsRoom and setAmount and read the sheet back through lines.
 */
#pragma once
// A table window with the controls the settlement touches, a fresh program folder and clean hand state.
#include "claims/FanLines.h"
#include "claims/OperateSettle.h"
#include "claims/Score.h"
#include "dispatch/HandEnd.h"
#include "dispatch/MsgDecode.h"
#include "dispatch/UserDetail.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/Clock.h"
#include "platform/ResImage.h"
#include "platform/SoundDevice.h"
#include "rewards/Mod_Jadetask.h"
#include "rewards/Mod_Prop.h"
#include "rewards/Mod_prize_chip.h"
#include "table/Image_Resource.h"
#include "table/Mod_Sound.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"

#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class SettleFixture : public ::testing::Test {
  public:
    QTemporaryDir home;
    const QByteArray homeBefore = qgetenv("TESMOR_HOME");

    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against the
        // real program folder.
        ASSERT_TRUE(home.isValid());
        qputenv("TESMOR_HOME", home.path().toLocal8Bit());
        Clock::InstallFake();
        Score::destroyInstance();
        Hero::destroyInstance();
        MainForm::destroyInstance();
        SoundDevice::InstallFake(true);
        SoundOn = 0;
        WatchMode = 0;
        WealthRate = 0;
        for (SeatRec& c : custom)
            c = SeatRec();
        // The table window as the start-up lays it out.
        MainForm::instance();
        Image_Resource::InitResIds();
        NewGame::InitDeskLayout();
        NewGame::InitDeskPanels();
        MainForm& mf = MainForm::instance();
        for (int i = 0; i < 4; ++i)
            mf.OK[i]->hide();
        mf.Number->hide();
        mf.Time_Img->hide();
        mf.lblDifen->setText(QStringLiteral("1"));
        mf.lbwealth->setText(QStringLiteral("10"));

        for (auto& row : FenInfo)
            for (auto& v : row)
                v = 0;
        for (int i = 0; i < 4; ++i) {
            custom[i] = SeatRec();
            Detail[i] = DetailRec();
            ScoreIcons[i] = ScoreIcon();
            FinalScore[i] = 0;
            SeatTotal[i] = 0;
        }
        PropScoreName = QStringList(4);
        PropScore.assign(4, 0.0);
        // Seats are distinct single bits, not indexes: entry 0, the local player, holds bit 1, and
        // entries 1 to 3 hold 8, 4 and 2.
        custom[0].seat = 1;
        custom[1].seat = 8;
        custom[2].seat = 4;
        custom[3].seat = 2;
        for (auto& k : GangType)
            for (auto& v : k)
                v = 0;
        GangNum = 0;
        WinSeat = -1;
        QiangGangSeat = -1;
        WealthRate = 0;
        WealthText = QStringLiteral("10");
        DiceDouble = 0;
        WatchMode = 0;
        JuNum = 1;
        ResultText.clear();
        HandResultPending = -1;
        HandEndOn = false;
        TimeLeft = 0;
        PropHandEndA = 0;
        PropShowState = 0;
        Prop_GameDllState = 0;
        JadeStep1On = JadeStep2On = JadeResult = MyPrizeDue = 0;
        MyPrizeAnimOn = 0;
        ScoreSheetWaiting = 0;
        HandSeen = 0;
        HandStarted = 0;
        OtherLeft = 0;
        AnNiuOff[2] = 0;
    }

    void TearDown() override {
        // The windows go before the fake sound and clock, so their destructors still run with the
        // fakes installed.
        Score::destroyInstance();
        Hero::destroyInstance();
        MainForm::destroyInstance();
        SoundDevice::UninstallFake();
        Clock::UninstallFake();
        qputenv("TESMOR_HOME", homeBefore);
    }

    static QStringList lines(int list) {
        QStringList out;
        QListWidget* l = Score::instance().State[list];
        for (int k = 0; k < l->count(); ++k)
            out << l->item(k)->text();
        return out;
    }

    // An amount into the final (first = 22) or subtotal (first = 64) bytes of a seat, with the shared sign.
    static void setAmount(int seat, int first, int64_t v) {
        const uint64_t m = v < 0 ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);
        // Each element holds one byte of the magnitude, lowest first. For -300 with first = 22,
        // element 22 gets 44, element 23 gets 1, elements 24 to 29 get 0, and the sign goes to
        // element 30.
        for (int k = 0; k < 8; ++k)
            FenInfo[seat][first + k] = static_cast<int16_t>((m >> (8 * k)) & 0xFF);
        // The sign is only ever set here. A later non-negative amount for the same seat keeps the
        // 2, and both amounts of a seat read the same sign.
        if (v < 0) FenInfo[seat][30] = 2;
    }

    // Coins room with base b for every seat.
    static void coinsRoom(int b) {
        for (int i = 0; i < 4; ++i) {
            // Elements are 16 bits wide, so b has to fit in int16_t.
            FenInfo[i][0] = static_cast<int16_t>(b);
            FenInfo[i][1] = 1;
        }
    }
};
