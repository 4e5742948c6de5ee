#include "rewards/Mod_Prop.h"

#include "link/MainForm.h"
#include "platform/Timer.h"

#include <QLabel>
#include <algorithm>

PropDll* PropDllObj = nullptr;
int16_t Prop_GameDllState = 0;
int16_t PropSendOn = 0;
int16_t PropScoreReady = 0;
int16_t ChestPending = 0;
int16_t ChestRoundOn = 0;
int16_t ChestTicks = 0;
int16_t ChestSecondsLeft = 0;
int16_t PropPanelOn = 0;
QStringList PropScoreLines;
int16_t PropResetPending = 0;
int16_t TipOn = 0, TipTicks = 0, TipLife = 0;
int16_t BaoShowOn = 0, BaoStep = 0, BaoSteps = 0;
int16_t Prop_BaoChs[4] = {-1, -1, -1, -1};
int16_t BaoRoundOn = 0;

namespace Mod_Prop {
void Prop_Exit(int16_t flag) {
    if (Prop_GameDllState < 1) return;
    if (PropDllObj) PropDllObj->InitExit(flag);
    Prop_GameDllState = 0;
}
void Prop_SysMsg(const QString&) {}
// rect: width, height, left, top; fmt: tick length in ms, ticks to live, font size, colour, alignment.
void Prop_ShowTip(const QString& text, const std::vector<int32_t>& rect, const std::vector<int32_t>& fmt) {
    MainForm& f = MainForm::instance();
    if (!f.LbProp) return;
    QLabel& lb = *f.LbProp;
    lb.hide();
    if (rect.size() >= 4) lb.setGeometry(rect[2], rect[3], rect[0], rect[1]);
    auto at = [&](size_t i) { return i < fmt.size() ? fmt[i] : 0; };
    if (at(2) > 0 && at(2) <= 200) {
        QFont font = lb.font();
        font.setPointSize(at(2));
        lb.setFont(font);
    }
    QPalette pal = lb.palette();
    const uint32_t bgr = static_cast<uint32_t>(at(3));
    pal.setColor(QPalette::WindowText, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    lb.setPalette(pal);
    lb.setAlignment(at(4) == 1 ? Qt::AlignRight : at(4) == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    lb.setText(text);
    lb.show();
    lb.raise();
    // A tip without a lifetime stays until something else clears the label.
    if (at(0) < 1 || at(1) < 1 || !f.TimerProp) return;
    f.TimerProp->setInterval(at(0));
    TipLife = static_cast<int16_t>(std::min<int32_t>(at(1), 32767));
    TipTicks = 0;
    TipOn = -1;
    f.TimerProp->setEnabled(true);
}
void PlayBaoXiang() {}
void Prop_OpenBao(int16_t&) {}
void Prop_ShowHero() {}
void Prop_InitShowNext() {}
void Prop_ShowBaoGold(int16_t) {}
void Prop_FlyBao(int16_t, int16_t, int16_t) {}
void ResetPropEffects() {
    TipOn = TipTicks = TipLife = 0;
    BaoShowOn = BaoStep = BaoSteps = 0;
    for (int16_t& c : Prop_BaoChs)
        c = -1;
    BaoRoundOn = 0;
}
} // namespace Mod_Prop
