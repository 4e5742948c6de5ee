/*
 * Gives each video test a freshly reset client wired to a relay of its own. SetUp clears the
 * shared globals, starts the relay, writes its port into the settings and only then creates the
 * video component. Tests drive the form through F() and reach the component's camera and socket
 * through the global pointers, while a Peer plays another player over the same relay. TearDown
 * takes the component down before the form it was created on.
 */
#pragma once
// A table window as the start-up lays it out, with the real video component (VCapShow::Create) whose
// camera sends the test pattern (TESMOR_CAMERA=pattern), and a relay on loopback in this process.
#include "Relay.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/classIniFile.h"
#include "platform/PictureStore.h"
#include "platform/ProgramFolder.h"
#include "rewards/Mod_Prop.h"
#include "support/ClientState.h"
#include "support/FakeVideoSocket.h"
#include "support/ScriptedServer.h"
#include "table/Image_Resource.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"
#include "video/BmpFrame.h"
#include "video/RelaySocket.h"
#include "video/VCapDevice.h"
#include "video/VCapShow.h"
#include "video/frm_Video.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class VideoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qputenv("TESMOR_CAMERA", "pattern");
        ClientState::Reset();
        folder = ClientState::FreshProgramFolder();
        PictureStore::InstallStandIns([](int id) { return id >= 101 && id <= 9999; });
        Image_Resource::InitResIds();
        NewGame::InitDeskLayout();
        NewGame::InitDeskPanels();
        // Seats are globals that outlive a test, so names left by the last one are wiped here.
        for (auto& c : custom)
            c = SeatRec{};
        CameraOn = 0;
        VideoOn = VideoStarted = 0;
        Prop_GameDllState = 0;
        PropDllObj = nullptr;
        // Port 0 lets the system pick a free one, which relay.port() then reports for the settings
        // below.
        ASSERT_TRUE(relay.Listen(QHostAddress::LocalHost, 0, nullptr));
        QFile ini(folder + QStringLiteral("/settings.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[settings]\nVideoRelayPort=" + QByteArray::number(relay.port()) + "\n");
        ini.close();
        GameServer.host = QStringLiteral("127.0.0.1");
        UserTicket = QStringLiteral("ticket-me");
        // This must equal UserTicket above, or the relay refuses the client's login as "me".
        relay.AddTicket(QStringLiteral("me"), "ticket-me");
        relay.AddTicket(QStringLiteral("bob"), "ticket-bob");
        MainForm& f = MainForm::instance();
        f.VideoIni->INIFileName_Let(folder + QStringLiteral("/vidiosetting.ini"));
        VCapShow::Create(f);
    }
    void TearDown() override {
        VCapShow::Reset();
        MainForm::destroyInstance();
        PictureStore::UninstallStandIns();
        qunsetenv("TESMOR_CAMERA");
    }
    static MainForm& F() { return MainForm::instance(); }
    // These casts are unchecked: they hold only while the real component's objects are installed,
    // not after a test has put its own camera or socket there.
    static VCapDevice& Camera() { return *static_cast<VCapDevice*>(vcap); }
    static RelaySocket& Socket() { return *static_cast<RelaySocket*>(P2PSocket1); }
    // isHidden() looks at the widget's own flag, so a child counts as shown even when its window
    // is not on screen.
    static bool Shown(QWidget* w) { return w && !w->isHidden(); }

    // A scripted peer on the relay, logged in under its own name.
    struct Peer {
        // The callbacks capture this, so a Peer must stay where it was built.
        RelaySocket sock;
        std::vector<QByteArray> frames;
        std::vector<std::pair<int, int>> states;
        bool loggedIn = false;
        Peer(quint16 port, const QString& name, const QByteArray& ticket) {
            sock.RelayHost = QStringLiteral("127.0.0.1");
            sock.RelayPort = port;
            sock.Ticket = ticket;
            // Any state other than logged in, a refusal included, leaves the flag false.
            sock.onLoginState = [this](int16_t s) { loggedIn = s == RelayWire::kLoggedIn; };
            sock.onDataArrival = [this](int16_t, const QByteArray& d) { frames.push_back(d); };
            sock.onUserStateChange = [this](int16_t slot, int16_t s) { states.emplace_back(slot, s); };
            sock.Login(name);
        }
    };

    QString folder;
    Relay relay;
};
