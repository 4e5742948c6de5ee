#pragma once
// A table window with its tile pictures, claim buttons and choice pictures, seat records laid out for a
// hand in progress, and readers for the frames the client queued.
#include "claims/Operate.h"
#include "dispatch/UserDetail.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/PictureStore.h"
#include "platform/SoundDevice.h"
#include "support/ClientState.h"
#include "table/Image_Resource.h"
#include "table/Mod_Resource.h"
#include "table/Mod_Sound.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <vector>

class TableFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ClientState::Reset();
        PictureStore::InstallStandIns([](int) { return true; });
        SoundDevice::InstallFake(true);
        SoundDevice::Open();
        Image_Resource::InitResIds();
        ResetHand();
        MainForm& f = F();
        NewGame::InitDeskLayout();
        NewGame::InitDeskPanels();
        f.CreateClaimControls(f.Pic1);
        f.ConnectTableInput();
        for (int i = 0; i <= 4; ++i)
            f.Operation[i]->hide();
    }
    void TearDown() override {
        SoundDevice::UninstallFake();
        PictureStore::UninstallStandIns();
    }

    // A voice file the sound stand-in can load, in a fresh voice folder (CommonPath).
    void MakeVoice(const QString& name) {
        if (!voiceDir_) {
            voiceDir_ = std::make_unique<QTemporaryDir>();
            CommonPath = voiceDir_->path() + QStringLiteral("/");
        }
        QFile f(CommonPath + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16));
    }
    std::unique_ptr<QTemporaryDir> voiceDir_;

    static MainForm& F() { return MainForm::instance(); }
    static ResImage* Img(int i) { return MainForm::instance().MJ_Image[i]; }
    // Picture index (0..179) shown by a tile image, -1 when it shows none of them.
    static int Pic(int img) {
        const int id = Img(img)->resId();
        for (int p = 0; p < 180; ++p)
            if (TilePicIds[static_cast<size_t>(p)].toInt() == id) return p;
        return -1;
    }
    static int ResId(ResImage* c) { return c->resId(); }

    // The local seat is seat bit 1: seat bits 8, 4 and 2 are relative seats 1, 2 and 3.
    static uint8_t Bit(int rel) {
        return static_cast<uint8_t>(rel == 0 ? 1 : rel == 1 ? 8 : rel == 2 ? 4 : 2);
    }

    static void ResetHand() {
        for (int k = 0; k < 4; ++k) {
            custom[k] = SeatRec{};
            custom[k].seat = Bit(k);
            custom[k].meldTop = k == 0 ? 3 : 4;
            custom[k].First = 4;
            KongCount[k] = 0;
            KongSeatFlag[k] = 0;
            KouPaiCount[k] = 0;
            for (int q = 0; q < kSlots; ++q)
                KouTiles[k][q] = 0;
        }
        custom[0].HandX = 60;
        custom[0].HandY = 660;
        custom[1].HandX = 150;
        custom[1].HandY = 120;
        custom[2].HandX = 760;
        custom[2].HandY = 40;
        custom[3].HandX = 880;
        custom[3].HandY = 600;
        GangNum = KongTileCnt = 0;
        for (auto& row : GangType)
            for (int16_t& v : row)
                v = 0;
        for (int16_t& v : GangTile)
            v = 0;
        DiscardCount = 0;
        for (int k = 0; k < 16; ++k) {
            DiscardImg[k] = DiscardImg2[k] = 0;
            DiscardFlag[k] = 0;
        }
        for (int16_t& v : BuGangSlot)
            v = 0;
        KouPaiNum = KouPaiDone = 0;
        KouWallNum = 0;
        lastOutImg = -1;
        lastOutMJ = 0;
        DrawPending = -1;
        DrawFromTail = 0;
        WinSeat = -1;
        JokerCard = 100;
        MayDiscard = 0;
        WatchMode = 0;
        SoundOn = 0;
        LoggedIn = -1;
        TurnTime = 8;
        ClaimPhase = 0;
        opSent = 0;
        for (int16_t& v : OpFlags)
            v = 0;
        gangMask = 0;
        gangByValue = gangKouNum = gangOptionCount = 0;
        for (int i = 0; i < 10; ++i)
            gangPaiValue[i] = gangPaiKind[i] = gangPaiIsTile[i] = 0;
        for (int16_t& v : ChiOptions)
            v = 0;
        BubbleOn = 0;
        BubbleSeat = 0;
        BubbleTicks = 0;
        AnNiuOff[2] = -1;
        for (int k = 0; k < 4; ++k)
            Detail[k] = DetailRec{};
    }

    // Gives relative seat rel the concealed tiles codes from slot First on; tile image i of the hand is
    // imgBase + i. The local hand lies in a row at HandX + slot x 48, the others anywhere on the table.
    static void SetHand(int rel, std::initializer_list<int> codes, int imgBase) {
        SeatRec& c = custom[rel];
        int i = 0;
        for (int code : codes) {
            MJSlot& s = c.mj[c.First + i];
            s.state = 1;
            s.value = static_cast<int16_t>(code);
            s.img = static_cast<int16_t>(imgBase + i);
            ResImage* im = Img(imgBase + i);
            if (rel == 0)
                im->setGeometry(c.HandX + (c.First + i) * 48, c.HandY, 48, 78);
            else
                im->setGeometry(c.HandX + 3 * i, c.HandY + 20 * i, 35, 66);
            im->show();
            ++i;
        }
        c.sum = static_cast<int16_t>(i);
    }
    // The last discard: tile code, on image img in the middle of the table.
    static void SetDiscard(int code, int img) {
        lastOutMJ = static_cast<int16_t>(code);
        lastOutImg = static_cast<int16_t>(img);
        Img(img)->setGeometry(494, 359, 36, 50);
        Img(img)->show();
    }
    static std::vector<int> Values(int rel, int from, int to) {
        std::vector<int> v;
        for (int k = from; k <= to; ++k)
            v.push_back(custom[rel].mj[k].value);
        return v;
    }
    static std::vector<int> Hand(int rel) {
        return Values(rel, custom[rel].First, custom[rel].First + custom[rel].sum - 1);
    }

    // Every frame queued since the last call.
    static std::vector<Frame> Sent() {
        std::vector<Frame> out;
        Frame f{};
        while (TakeSendFrame(f))
            out.push_back(f);
        return out;
    }
    // The frame a claim or pass should be, byte for byte.
    static Frame Expected(int cmd, std::initializer_list<int> values, int byte17 = 0) {
        Frame f{};
        f[3] = static_cast<uint8_t>(cmd);
        f[6] = custom[0].seat;
        f[7] = OpByte;
        int k = 0;
        for (int v : values) {
            f[8 + 2 * k] = static_cast<uint8_t>((v >> 8) & 255);
            f[9 + 2 * k] = static_cast<uint8_t>(v & 255);
            ++k;
        }
        f[17] = static_cast<uint8_t>(byte17);
        f[260] = EchoToken[0];
        f[261] = EchoToken[1];
        return f;
    }
    static void Claim(int16_t kind, int rel, std::initializer_list<int> tiles, int flag) {
        int16_t t[3] = {0, 0, 0};
        int i = 0;
        for (int v : tiles)
            t[i++] = static_cast<int16_t>(v);
        Operate::ChiPengGangHu(kind, Bit(rel), t, static_cast<int16_t>(flag));
    }
};
