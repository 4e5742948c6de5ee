#include "table/NewGame.h"

#include "link/Frame.h"
#include "link/MainForm.h"
#include "table/SeatRec.h"

#include <QLabel>
#include <QListWidget>
#include <QTimer>

// Least form until the table's own routines land: the controls the server commands touch exist, hidden.
namespace NewGame {
namespace {
template <class T> T* Make(QWidget* parent, int x = 0, int y = 0, int w = 30, int h = 30) {
    auto* c = new T(parent);
    c->setGeometry(x, y, w, h);
    c->hide();
    return c;
}
template <class T> void MakeAll(ControlArray<T>& a, QWidget* parent) {
    for (int i = a.LBound(); i <= a.UBound(); ++i)
        a.Set(i, Make<T>(parent));
}
} // namespace

void CreateDeskControls() {
    MainForm& f = MainForm::instance();
    if (f.DeskControlsCreated) return;
    f.DeskControlsCreated = true;
    QWidget* p = f.Pic1;
    MakeAll(f.Picture_ani, p);
    f.Timer_ani = new QTimer(&f);
    f.Orvik = Make<ResImage>(p, 932, 110, 40, 40);
    f.QV_Image = Make<ResImage>(p);
    MakeAll(f.Tou, p);
    f.Tou[2]->setGeometry(480, 20, 60, 60);
    MakeAll(f.AnNiu, p);
    MakeAll(f.OK, p);
    MakeAll(f.Speak, p);
    MakeAll(f.tsSpeak, p);
    f.imgBeishu = Make<ResImage>(p);
    f.lblDifen = Make<QLabel>(p);
    f.Imgwealth = Make<ResImage>(p, 900, 435, 60, 30);
    f.lbwealth = Make<QLabel>(f.Imgwealth);
    MakeAll(f.imgsezi, p);
    MakeAll(f.lbfont, p);
    f.ZhiNan = Make<ResImage>(p);
    f.Time_Img = Make<ResImage>(p);
    f.Number = Make<QLabel>(p);
    MakeAll(f.Operation, p);
    MakeAll(f.MJ_Image, p);
    f.Host = Make<ResImage>(p, 100, 300, 40, 40);
    f.Zhuang = Make<QLabel>(f.Host);
    for (int i = 0; i <= 1; ++i)
        f.Sysmsg.Set(i, new QListWidget(p));
    f.WebBrowser1 = Make<QWidget>(p);
}
void InitDeskLayout() {
    CreateDeskControls();
}
void InitDeskPanels() {}
void InitSeatInfoLayout() {}

void InitGameData() {
    for (int s = 0; s < 4; ++s) {
        SeatRec& r = custom[s];
        r.gold = 0;
        r.dealer = 0;
        for (auto& m : r.mj) {
            m.state = 0;
            m.img = -1;
        }
        r.First = 4;
        r.sum = 0;
        r.jokerCount = r.dealCount1 = r.dealCount2 = 0;
        r.meldTop = s == 0 ? 3 : 4;
    }
    ID_num = 0;
    Fen_Num = 0;
    for (auto& row : FenInfo)
        row[16] = 0;
    for (auto& n : PlayerName)
        n.clear();
    JokerCard = -1;
}
void InitGameData2() {
    InitGameData();
}
void ResetDeskTiles() {
    for (auto& n : PlayerName)
        n.clear();
}
void ClearDesk() {}
void ShowWall() {}
void ThrowDice(int, int16_t (&dice)[4]) {
    for (auto& d : dice)
        if (d == 0) d = 1;
}
int16_t ShowSeatLots(int16_t) {
    return 0;
}
void ShowZhiNan() {}
} // namespace NewGame
