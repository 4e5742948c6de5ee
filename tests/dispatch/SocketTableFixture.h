#pragma once
// A seated table fed through the real socket event, rings, frame decoder and 50 ms main tick, with the hall
// window standing by.
#include "DispatchFixture.h"
#include "platform/ProgramFolder.h"
#include "support/FakeHall.h"

#include <QCoreApplication>
#include <memory>

class SocketTableTest : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        ClientState::FreshProgramFolder();
        HallTitle = QStringLiteral("Orvik山庄");
        hall = std::make_unique<FakeHall>(HallTitle);
        F().ConnectTableInput();
        sock().SetFake(true);
        sock().SetFakeState(Winsock::sckConnected);
        custom[0].name = "me";
    }
    void TearDown() override {
        hall.reset();
        HallTitle.clear();
        ProgramFolder::SetOverride(QString());
        DispatchTest::TearDown();
    }
    Winsock& sock() { return F().Winsock1; }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            F().TimerBong_Timer();
            Clock::Advance(50);
        }
        QCoreApplication::processEvents();
    }

    std::unique_ptr<FakeHall> hall;
};
