// Processing time of a new hand (clear, wall, dice) and of a whole dealt hand of 136 tiles, with the pauses
// taken out by the fake clock. Prints milliseconds per hand; the budget is 20 ms for both together. Then a
// seat name of 20 nested tables set and painted: labels show texts as typed, so the nesting costs nothing
// (laid out as markup, each level doubled the time: over 40 s).
#include "link/MainForm.h"
#include "platform/Clock.h"
#include "platform/PictureStore.h"
#include "table/Image_Resource.h"
#include "table/Mod_Sound.h"
#include "table/NewGame.h"
#include "table/Operate.h"
#include "table/SeatRec.h"

#include <QApplication>
#include <QLabel>
#include <chrono>
#include <cstdio>

namespace {

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void NewHand() {
    NewGame::ResetDeskTiles();
    NewGame::ClearDesk();
    NewGame::InitGameData();
    NewGame::ClearDesk();
    NewGame::ShowWall();
    custom[0].dealer = -1;
    int16_t dice[4] = {3, 4, 2, 5};
    NewGame::ThrowDice(0, dice);
    WallHead = 24;
    WallTail = 22;
}

// 136 tiles leave the wall: the deal, then draws and discards round the table until the wall is empty.
void PlayWall() {
    int16_t code = 0x11;
    auto next = [&]() {
        code = static_cast<int16_t>(code == 0x17   ? 0x21
                                    : code == 0x29 ? 0x41
                                    : code == 0x49 ? 0x81
                                    : code == 0x89 ? 0x11
                                                   : code + 1);
        return code;
    };
    int taken = 0;
    for (int round = 0; round < 3; ++round)
        for (int rel = 0; rel < 4; ++rel) {
            int16_t v[4] = {next(), next(), next(), next()};
            Operate::MoPai(custom[rel].seat, 4, v);
            taken += 4;
        }
    for (int rel = 0; rel < 4; ++rel) {
        int16_t v[4] = {0, 0, 0, next()};
        Operate::MoPai(custom[rel].seat, 1, v);
        ++taken;
    }
    JokerCard = 100;
    int rel = 0;
    while (taken < 136) {
        int16_t v[4] = {0, 0, 0, next()};
        Operate::MoPai(custom[rel].seat, 1, v);
        ++taken;
        const SeatRec& c = custom[rel];
        const int16_t tile = rel == 0 ? c.mj[c.First + c.sum - 1].value : next();
        Operate::DaPai(custom[rel].seat, tile, lastOutImg);
        rel = (rel + 1) % 4;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Clock::InstallFake();
    SoundOn = 0;
    Image_Resource::InitResIds();
    MainForm& f = MainForm::instance();
    f.Pic1->resize(1024, 768);
    NewGame::InitDeskLayout();
    NewGame::InitDeskPanels();
    custom[0].seat = 1;
    for (int k = 1; k < 4; ++k)
        custom[k].seat = SeatBitOfRel(k);

    const int hands = 20;
    double newHand = 0, wall = 0, worst = 0;
    for (int h = 0; h < hands; ++h) {
        const auto t0 = std::chrono::steady_clock::now();
        NewHand();
        const auto t1 = std::chrono::steady_clock::now();
        PlayWall();
        const auto t2 = std::chrono::steady_clock::now();
        newHand += Ms(t1 - t0);
        wall += Ms(t2 - t1);
        if (Ms(t2 - t0) > worst) worst = Ms(t2 - t0);
    }
    std::printf("new hand (clear, wall, dice): %.3f ms\n", newHand / hands);
    std::printf("whole hand of 136 tiles:      %.3f ms\n", wall / hands);
    std::printf("together: %.3f ms (worst %.3f ms, budget 20 ms), pictures %s\n", (newHand + wall) / hands,
                worst, PictureStore::Has(201) ? "present" : "missing");

    QLabel* name = f.Nid[1];
    name->show();
    const auto t3 = std::chrono::steady_clock::now();
    name->setText(QStringLiteral("<table><tr><td>").repeated(20) + QStringLiteral("x"));
    (void)name->grab();
    std::printf("seat name of 20 nested tables, set and painted: %.3f ms\n",
                Ms(std::chrono::steady_clock::now() - t3));
    MainForm::destroyInstance();
    return 0;
}
