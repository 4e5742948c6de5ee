#pragma once
// Feeds frames to the dispatcher in-process, on a fresh table window, and reads what the client queued.
#include "FrameBuild.h"
#include "ai/AI.h"
#include "ai/Side.h"
#include "claims/Operate.h"
#include "claims/Score.h"
#include "dispatch/MsgDecode.h"
#include "dispatch/UserDetail.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "match/Mod_Match.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/PictureStore.h"
#include "platform/Process.h"
#include "platform/ResImage.h"
#include "platform/SoundDevice.h"
#include "platform/Timer.h"
#include "rewards/Mod_Prop.h"
#include "rewards/Mod_prize_chip.h"
#include "support/ClientState.h"
#include "table/Image_Resource.h"
#include "table/Mod_Sound.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"

#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>
#include <vector>

// A props plug-in that records what it is handed.
struct RecordingProp : PropDll {
    std::vector<Frame> frames;
    std::vector<int16_t> cleared;
    int showEnds = 0;
    int states = 0;
    void Rec_MSG(Frame& f) override { frames.push_back(f); }
    bool ClearUser(int16_t seat) override {
        cleared.push_back(seat);
        return true;
    }
    void rec_state(int, bool) override { ++states; }
    void InitShowEnd() override { ++showEnds; }
    double CheckSendBuff() override { return 0; }
    void GetSendBuff(QByteArray&, QString&, std::vector<uint8_t>&, int&, std::vector<int32_t>&,
                     std::vector<int32_t>&) override {}
    int GetScoreInfo(QStringList&, std::vector<double>&, QStringList&) override { return 0; }
    void InitShowNext(bool) override {}
    void SetKeyDown(int) override {}
    void FixBuffPos() override {}
    void UpdataMyProp(bool) override {}
    void InitExit(int) override {}
};

class DispatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Score::destroyInstance();
        Hero::destroyInstance();
        ClientState::Reset();
        ClientState::BuildTable();
        ClientState::ResetTable();
    }
    void TearDown() override {
        Score::destroyInstance();
        Hero::destroyInstance();
        MainForm::destroyInstance();
        SoundDevice::UninstallFake();
        PictureStore::UninstallStandIns();
        Process::SetEndHook({});
        Clock::UninstallFake();
    }

    // As the main tick does: the frame into Msg and Rinfo (a name frame's name into PlayerName), then the
    // dispatcher.
    void Feed(const Frame& f) {
        Msg = f;
        Rinfo = HeadOf(f);
        if (Rinfo.cmd == 3) {
            for (int i = 16; i < 32 && f[i] != 0; ++i)
                PlayerName[SeatIdx(Rinfo.seat)] += QChar(f[i]);
        }
        MsgDecode(Rinfo);
    }
    void FeedName(int seatBit, const char* name) {
        FrameBuild b(3, seatBit);
        for (int i = 0; name[i]; ++i)
            b.at(16 + i, {name[i]});
        Feed(b);
    }
    // Seats the local player at server seat bit `bit` among a, b, c, d.
    void Seat(int localBit) {
        const char* names[4] = {"p0", "p1", "p2", "p3"};
        for (int i = 0; i < 4; ++i)
            FeedName(1 << i, (1 << i) == localBit ? "me" : names[i]);
    }

    // Frames the client queued since the last call.
    std::vector<Frame> Sent() {
        std::vector<Frame> out;
        while (SendRead != SendWrite) {
            Frame f{};
            for (int i = 0; i < kFrameSize; ++i) {
                f[i] = SendBuf[SendRead];
                SendRead = (SendRead + 1) % kRingSize;
            }
            out.push_back(f);
        }
        return out;
    }

    static MainForm& F() { return MainForm::instance(); }
    static int ResIdOf(ResImage* c) { return c ? c->resId() : -1; }
};

// Shown on the table (the window itself need not be on screen).
inline bool Shown(const QWidget* w) {
    return w && !w->isHidden();
}
