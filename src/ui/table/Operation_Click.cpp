/*
 * Turns the player's clicks into answers to a claim on a tile: chi, peng, gang, hu or pass, and
 * the separate yes or no on koupai. An operation button either sends its answer through Operate or
 * leads to the chi or gang pictures, whose own click sends the chosen option. ClaimPhase ties the
 * handlers together: 0 lets a claim button or right click answer, 2 marks one in progress, 1
 * follows it, and 3 shuts the choice pictures too. Click handlers ignore spectators and players
 * not logged in.
 */
#include "claims/KouPai.h"
#include "claims/Operate.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/Clock.h"
#include "table/Image_Resource.h"
#include "table/Mod_Resource.h"
#include "table/Mod_Sound.h"
#include "table/SeatRec.h"
#include "table/TileImages.h"
#include "ui/table/InputState.h"
#include "ui/table/TablePass.h"

#include <QLabel>
#include <cmath>

namespace {

void Voice(const char* suffix) {
    if (!SoundOn) return;
    const QString file = Mod_Resource::VoiceFile(0, QString::fromLatin1(suffix));
    if (!file.isEmpty()) Mod_Sound::PlaySound(file, 0);
}

void HideButtons(int from, int to) {
    MainForm& f = MainForm::instance();
    for (int i = from; i <= to; ++i)
        if (f.Operation.Has(i)) f.Operation[i]->hide();
}

// Entries of ResOperation lie three apart per button, so button 4 gets entry 12.
void ResetButton(int i) {
    MainForm& f = MainForm::instance();
    if (!f.Operation.Has(i)) return;
    Image_Resource::LoadResPicture(ResOperation[static_cast<size_t>(3 * i)], f.Operation[i]);
    f.Operation[i]->setEnabled(false);
}

void StopChoiceCountdown() {
    CountdownOn = false;
    CountdownStamp = static_cast<float>(Clock::SecondsOfDay());
}

} // namespace

void InputControls::Operation_Click(int16_t Index) {
    MainForm& f = MainForm::instance();
    // A flag below 2 means this button is not on offer, and any phase above 0 means the claim was
    // already answered.
    if (Index < 0 || Index > 4 || OpFlags[Index] < 2 || !LoggedIn || ClaimPhase > 0 || WatchMode) return;
    ClaimPhase = 2;
    for (int16_t& o : OpFlags)
        o = 0;
    ResetButton(Index);
    // Passing (4) leaves the clock alone at this point; the four claims stop it before acting.
    if (Index <= 3) {
        TimeLeft = TurnTime;
        CountdownOn = false;
        if (f.Number) f.Number->hide();
        if (f.Time_Img) f.Time_Img->hide();
    }
    // nearbyint rounds halves to even by default: at a scale of 0.75, 78 gives 58.5 and becomes
    // 58.
    mjWidth[0] = static_cast<int16_t>(std::nearbyint(48 * ScaleX));
    mjHeight[0] = static_cast<int16_t>(std::nearbyint(78 * ScaleY));
    TimeoutCount = 0;
    switch (Index) {
    case 0:
        MayDiscard = 0;
        // Button 0 stays on screen, though disabled, while the player picks a chi; Chi_Click hides
        // it.
        HideButtons(1, 4);
        Voice("01.wav");
        if (SoundOn) Mod_Sound::SetVolume(3000);
        Operate::ChooseChi(lastOutMJ);
        break;
    case 1:
        MayDiscard = 0;
        HideButtons(0, 4);
        Voice("02.wav");
        Operate::SendPeng(lastOutMJ);
        break;
    case 2:
        MayDiscard = 0;
        HideButtons(0, 4);
        // The hand is sorted before the options are worked out, and only when every bit of the
        // concealed kong mask is set.
        if ((gangMask & kClaimConcealedKong) == kClaimConcealedKong) SortMJ(0, custom[0].sum);
        Operate::ChooseGang();
        break;
    case 3:
        MayDiscard = 0;
        Operate::SendHu();
        Voice("09.wav");
        HideButtons(0, 4);
        break;
    default:
        HideButtons(0, 4);
        TablePass::Pass();
        break;
    }
    for (int i = 0; i <= 4; ++i)
        ResetButton(i);
    // Still above 0, so a second button or right click is refused, yet not 3, so the chi and gang
    // choices stay clickable.
    ClaimPhase = 1;
}

void InputControls::Chi_Click(int16_t Index) {
    MainForm& f = MainForm::instance();
    if (ClaimPhase == 3 || !LoggedIn || WatchMode || Index < 0 || Index > 5) return;
    StopChoiceCountdown();
    // Two neighbouring pictures make one option: clicking 4 or 5 gives k = 2, which reads
    // ChiOptions[4] and [5]. The chosen pair then moves to the front.
    const int k = Index / 2;
    const int16_t a = ChiOptions[2 * k], b = ChiOptions[2 * k + 1];
    ChiOptions[0] = a;
    ChiOptions[1] = b;
    Operate::SendChi(a, b);
    for (int i = 0; i <= 5; ++i)
        if (f.Chi.Has(i)) {
            f.Chi[i]->setEnabled(false);
            f.Chi[i]->hide();
        }
    HideButtons(0, 0);
}

// Each kong option knows its own kind, so a tile code is never read as a hand slot.
void InputControls::Gang_Click(int16_t Index) {
    MainForm& f = MainForm::instance();
    if (ClaimPhase == 3 || !LoggedIn || WatchMode || Index < 0 || Index > 4) return;
    // With two options only pictures 0 and 1 answer; higher ones have no option behind them.
    if (Index >= gangOptionCount) return;
    StopChoiceCountdown();
    for (int i = 0; i <= 4; ++i)
        if (f.Gang.Has(i)) {
            f.Gang[i]->setEnabled(false);
            f.Gang[i]->hide();
        }
    HideButtons(0, 4);
    Voice("03.wav");
    Operate::SendGangOption(Index);
}

// Only controls already showing are touched. Claim buttons need phase 0, while choices also work
// in phases 1 and 2.
void InputControls::ClaimInputLive(bool live) {
    MainForm& f = MainForm::instance();
    for (int i = 0; i <= 4; ++i)
        if (f.Operation.Has(i) && !f.Operation[i]->isHidden())
            f.Operation[i]->setEnabled(live && OpFlags[i] >= 2 && ClaimPhase == 0 && !WatchMode);
    // The choices stand until one is clicked (which hides them all) or the countdown answers.
    for (int i = 0; i <= 5; ++i)
        if (f.Chi.Has(i) && !f.Chi[i]->isHidden()) f.Chi[i]->setEnabled(live && ClaimPhase != 3);
    for (int i = 0; i <= 4; ++i)
        if (f.Gang.Has(i) && !f.Gang[i]->isHidden())
            f.Gang[i]->setEnabled(live && ClaimPhase != 3 && i < gangOptionCount);
}

void InputControls::Pic1_MouseUp(int Button, int, float, float) {
    MainForm& f = MainForm::instance();
    if (!LoggedIn || WatchMode) return;
    // Right click passes only while the pass button shows, so it cannot cancel a chi or gang
    // choice once that button is hidden.
    if (!(Button == 2 && f.Operation.Has(4) && !f.Operation[4]->isHidden())) return;
    if (ClaimPhase > 0) return;
    ClaimPhase = 2;
    HideButtons(0, 4);
    TablePass::Pass();
    for (int i = 0; i <= 4; ++i)
        if (f.Operation.Has(i)) f.Operation[i]->setEnabled(false);
    ClaimPhase = 1;
}

void InputControls::Pic2_MouseUp(int Button, int Shift, float X, float Y) {
    Pic1_MouseUp(Button, Shift, X, Y);
}

void InputControls::imgKoupai_Click(int16_t Index) {
    MainForm& f = MainForm::instance();
    if (!LoggedIn || WatchMode) return;
    if (!KouOffered) return; // the offer lapsed: a late click answers nothing
    auto hideBoth = [&f] {
        for (int i = 0; i <= 1; ++i)
            if (f.imgKoupai.Has(i)) f.imgKoupai[i]->hide();
    };
    if (Index == 0) {
        SendKouPaiYes();
        hideBoth();
        // Raised first, because KouPai below takes the new count: the first acceptance from 0
        // passes 1.
        ++KouPaiNum;
        ++KouPaiCount[0];
        KouPai(0, KouPaiNum);
        KouPaiDone = -1;
    } else {
        hideBoth();
        SendKouPaiNo();
    }
    HandEndOn = false;
    TimeLeft = TurnTime;
    KouOffered = 0;
    CountdownOn = false;
    if (f.Number) f.Number->hide();
    if (f.Time_Img) f.Time_Img->hide();
}

void InputControls::imgKoupai_MouseMove(int16_t Index, int, int, float, float) {
    MainForm& f = MainForm::instance();
    // The hover flag keeps the picture from being loaded again on each mouse move.
    if (Index < 0 || Index > 1 || KoupaiHover[Index] || !f.imgKoupai.Has(Index)) return;
    Image_Resource::LoadResPicture(ResKoupai[static_cast<size_t>(2 * Index + 1)], f.imgKoupai[Index]);
    KoupaiHover[Index] = -1;
}
