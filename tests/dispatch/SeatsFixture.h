/*
 * Supplies the base for table cases that feed seat details and then check what was recorded or
 * shown. DetailFrame turns a Player into one frame, which a case derived from SeatsTest feeds to
 * the table. The table's state lives in globals that outlast a case, so SeatsTest clears them on
 * top of the base set-up before each one.
 */
#pragma once
// Command-20, 21, 40 and 16 cases: a table window as the start-up lays it out, a recording relay socket
// and detail frames built field by field.
#include "DispatchFixture.h"
#include "dispatch/Arrival.h"
#include "dispatch/Departures.h"
#include "dispatch/HandEnd.h"
#include "dispatch/Snapshot.h"
#include "link/Api.h"
#include "link/frmOtherExit.h"
#include "link/frmReconnect.h"
#include "platform/WebBrowser.h"
#include "support/FakeVideoSocket.h"
#include "video/VCapShow.h"

#include <QFont>
#include <QPalette>
#include <string>

using FakeSocket = RecordingSocket;

// A plug-in that takes or refuses players.
struct SeatProp : RecordingProp {
    using PropDll::rec_state;
    bool accept = true;
    std::vector<std::string> seats;
    // Logs user "me" with seatBit 1 and seat 0 as "me@1/0"; the call is logged even when accept is
    // false.
    bool SetUserinfo(const QString& username, const QString&, int seatBit, int16_t seat, bool, uint8_t,
                     const QString&, const QString&) override {
        seats.push_back(username.toStdString() + "@" + std::to_string(seatBit) + "/" + std::to_string(seat));
        return accept;
    }
    void rec_state(int what, bool on, int16_t seat) override {
        seats.push_back("state " + std::to_string(what) + (on ? " on " : " off ") + std::to_string(seat));
    }
};

// The details of one player.
struct Player {
    // Passed to FrameBuild unshifted, so a case gives a seat as its bit, such as 1 << 2 = 4 for
    // index 2.
    int seat = 15;
    const char* user = "";
    const char* face = "m1";
    int sex = 1;
    uint64_t gold = 0;
    const char* uid = "";
    const char* title = "";
    const char* rank = "";
    int vip = 0;
    uint64_t userNo = 0;
    uint32_t rate = 0;
    int ready = 0;
    int props = 1;
};

inline Frame DetailFrame(const Player& p) {
    FrameBuild b(20, p.seat);
    // Nothing bounds this copy: past 32 bytes the name reaches offset 48, where the face is
    // written next.
    for (int i = 0; p.user[i]; ++i)
        b.at(16 + i, {p.user[i]});
    for (int i = 0; p.face[i]; ++i)
        b.at(48 + i, {p.face[i]});
    b.at(64, {p.sex});
    b.le(96, p.gold, 8);
    if (*p.title) b.gbk(112, QString::fromUtf8(p.title));
    // Stops at 16 bytes, offsets 168 to 183, so a long uid cannot run into the rank at 184.
    for (int i = 0; p.uid[i] && i < 16; ++i)
        b.at(168 + i, {p.uid[i]});
    if (*p.rank) b.gbk(184, QString::fromUtf8(p.rank));
    b.at(208, {p.ready, p.vip});
    b.le(226, p.userNo, 8);
    b.le(234, p.rate, 4);
    b.at(255, {p.props});
    return b.f;
}

class SeatsTest : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        VCapShow::Reset();
        for (auto& n : ShuffleNames)
            n.clear();
        ShuffleCount = 0;
        ShuffleAdOn = 0;
        VideoOn = 0;
        CameraOn = 0;
        HandSeen = 0;
        PlayerCount = 0;
        OtherLeft = 0;
        Prop_swicth = 0;
        for (auto& r : SeatWealthRate)
            r = 0;
        VipAnimOn = 0;
        // A constant draw makes whatever depends on it repeatable.
        VoiceRandom = [] { return 0.0; };
    }
    void TearDown() override {
        VCapShow::Reset();
        DispatchTest::TearDown();
    }
    // A null label yields a text that a comparison can report, without dereferencing it.
    static QString Caption(QLabel* l) { return l ? l->text() : QStringLiteral("<none>"); }
    static QColor TextColour(QLabel* l) { return l->palette().color(QPalette::WindowText); }
    static int AvatarId(int index) { return ResAvatar[static_cast<size_t>(index)].toInt(); }
};
