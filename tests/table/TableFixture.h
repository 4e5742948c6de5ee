#pragma once
// A freshly laid-out table window at a given scale, with the fake clock, stand-in pictures and the fake
// sound device, so that every pause is instant and the shown resource ids can be read.
#include "link/MainForm.h"
#include "platform/Clock.h"
#include "platform/PictureStore.h"
#include "platform/SoundDevice.h"
#include "table/Image_Resource.h"
#include "table/Mod_Resource.h"
#include "table/Mod_Sound.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"

#include <gtest/gtest.h>

class TableWindow {
  public:
    explicit TableWindow(float scale) {
        Clock::InstallFake();
        PictureStore::InstallStandIns([](int id) { return id >= 101 && id <= 999; });
        SoundDevice::InstallFake(true);
        SoundOn = 0;
        WatchMode = 0;
        WealthRate = 0;
        for (SeatRec& c : custom)
            c = SeatRec();
        MainForm::destroyInstance();
        ScaleX = ScaleY = scale;
        MainForm& f = MainForm::instance();
        f.Pic1->resize(static_cast<int>(1024 * scale), static_cast<int>(768 * scale));
        Image_Resource::InitResIds();
        NewGame::InitDeskLayout();
        NewGame::InitDeskPanels();
    }
    ~TableWindow() {
        MainForm::destroyInstance();
        ScaleX = ScaleY = 1.0f;
        SoundDevice::UninstallFake();
        PictureStore::UninstallStandIns();
        Clock::UninstallFake();
    }
    MainForm& f() { return MainForm::instance(); }
};

// The new-hand command's steps as the dispatcher runs them: the preparation, the wall and the dice of the
// dealer (relative seat), and the wall pointers from the dice.
inline void StartHand(int dealerRel, int16_t (&dice)[4]) {
    NewGame::ResetDeskTiles();
    NewGame::ClearDesk();
    NewGame::InitGameData();
    HandStarted = -1;
    NewGame::ClearDesk();
    NewGame::ShowWall();
    custom[dealerRel].dealer = -1;
    NewGame::ThrowDice(dealerRel, dice);
    const int16_t k = static_cast<int16_t>(dealerRel);
    WallHead = static_cast<int16_t>(
        ((((k + 13 - dice[0] - dice[1]) % 4 + 4) % 4 * 17 + dice[0] + dice[1] + dice[2] + dice[3]) * 2) %
        136);
    WallTail = static_cast<int16_t>((WallHead + 134) % 136);
}

// Seats the local player at server seat bit `bit` and the others as the dispatcher does.
inline void SeatPlayers(uint8_t bit) {
    custom[0].seat = bit;
    for (int k = 1; k <= 3; ++k)
        custom[k].seat = SeatBitOfRel(k);
}
