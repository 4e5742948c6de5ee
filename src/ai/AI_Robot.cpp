// The robot turn: in robot mode the client answers every expired decision of the local seat by itself.
#include "ai/AI.h"

#include "claims/Operate.h"
#include "link/Api.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "table/Mod_Resource.h"
#include "table/Mod_Sound.h"
#include "table/SeatRec.h"
#include "table/TileImages.h"
#include "ui/table/InputState.h"
#include "ui/table/TablePass.h"

#include <cmath>
#include <stdexcept>

namespace {

int R(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Grows with every frame queued for the server, so a caller can tell whether a sender queued one.
int64_t QueuedMark() {
    return int64_t{SendQueued()} + int64_t{SendOverflowCount()} * kFrameSize;
}

void Voice(const char* suffix) {
    if (!SoundOn) return;
    const QString file = Mod_Resource::VoiceFile(0, QString::fromLatin1(suffix));
    if (file.isEmpty()) return;
    Mod_Sound::PlaySound(file, 0);
    Mod_Sound::SetVolume(3000);
}

void HandSize() {
    mjWidth[0] = static_cast<int16_t>(R(48 * ScaleX));
    mjHeight[0] = static_cast<int16_t>(R(78 * ScaleY));
}

MJSlot& Slot(int k) {
    if (k < 0 || k >= kSlots) throw std::out_of_range("hand slot");
    return custom[0].mj[k];
}

void QueueClaim(int16_t kind) {
    MsgHead h;
    h.cmd = 7;
    h.seat = custom[0].seat;
    h.Value[0] = kind;
    Bianma(h);
}

// The picture of MJ_Image(img), or null when there is none: a missing picture only leaves the table as
// it was, it never stops the turn.
ResImage* Pic(int img) {
    MainForm& f = MainForm::instance();
    return f.MJ_Image.Has(img) ? f.MJ_Image[img] : nullptr;
}

// A win on another seat's discard: the discard joins the right end of the hand.
void TakeWinningDiscard() {
    const SeatRec& c = custom[0];
    ResImage* p = Pic(lastOutImg);
    const ResImage* last = Pic(Slot(c.First + c.sum - 1).img);
    if (!p || !last) return;
    p->setGeometry(last->x() + mjWidth[0], c.HandY, mjWidth[0], mjHeight[0]);
    const int code = lastOutMJ & 0xFF;
    SetMJImage(lastOutImg, SeatIdx(static_cast<uint8_t>(code >> 4)) * 9 + (code & 0x0F) - 1);
}

void Discard() {
    SeatRec& c = custom[0];
    const int lo = c.First, hi = c.First + c.sum - 1;
    int16_t t = AI::ChooseDiscard();
    int k = -1;
    for (int j = lo; j <= hi; ++j)
        if ((Slot(j).value & 0xFF) == t) {
            k = j;
            break;
        }
    if (k < 0) {
        k = hi;
        t = static_cast<int16_t>(Slot(k).value & 0xFF);
    }
    lastOutImg = Slot(k).img;
    MsgHead h;
    h.cmd = 2;
    h.seat = c.seat;
    h.Value[3] = static_cast<int16_t>((t & 0xFFF) | 0x4000);
    Bianma(h);
    MayDiscard = 0;
    OutSeat = 0;
    isMyClickMJ = static_cast<int16_t>(t & 0xFF);
    if (Pic(lastOutImg)) AI::ShowOwnDiscard(lastOutImg, t);
    HandSize();
    // Close the gap; the last slot repeats its neighbour until the server's broadcast lowers the count.
    for (int j = k; j <= hi - 1; ++j) {
        Slot(j) = Slot(j + 1);
        if (ResImage* p = Pic(Slot(j).img)) p->move(c.HandX + j * mjWidth[0], c.HandY);
    }
    SortMJ(0, c.sum - 1);
}

} // namespace

namespace AI {

void AutoPlay() {
    try {
        HideClaimButtons();
        // A watched player's turn is the server's to answer.
        if (WatchMode) return;
        // The kong chooser sends its first option at once only at this phase.
        ClaimPhase = 3;
        bool acted = false;
        // Each claim counts as made only once its frame is queued; a sender that finds nothing to send
        // leaves the prompt open for the next choice.
        auto sent = [](int64_t before) {
            if (QueuedMark() != before) return true;
            opSent = 0;
            return false;
        };

        if (OpFlags[3] == 2 && !opSent) {
            QueueClaim(kClaimWin);
            opSent = -1;
            acted = true;
            Voice("09.wav");
            HandSize();
            if (!TablePass::MustDiscard()) TakeWinningDiscard();
        }
        if (OpFlags[2] == 2 && !opSent && !acted && Operate::FindGangPai() == 0 && IsHuHand()) {
            // Bit 32 offers a concealed kong: the chooser finds four equal tiles only side by side.
            if ((gangMask & kClaimConcealedKong) == kClaimConcealedKong) SortMJ(0, custom[0].sum);
            const int64_t before = QueuedMark();
            Operate::ChooseGang();
            if (sent(before)) {
                opSent = -1;
                acted = true;
            }
        }
        if (OpFlags[1] == 2 && !opSent && !acted && WantClaim(2, lastOutMJ)) {
            const int64_t before = QueuedMark();
            Operate::SendPeng(ClaimPick1);
            if (sent(before)) {
                opSent = -1;
                acted = true;
                Voice("02.wav");
            }
        }
        if (OpFlags[0] == 2 && !opSent && !acted && WantClaim(1, lastOutMJ)) {
            ChiOptions[0] = ClaimPick1;
            ChiOptions[1] = ClaimPick2;
            const int64_t before = QueuedMark();
            Operate::SendChi(ClaimPick1, ClaimPick2);
            if (sent(before)) {
                opSent = -1;
                acted = true;
                Voice("01.wav");
            }
        }
        if (!opSent) {
            QueueClaim(kClaimPass);
            opSent = -1;
        }
        if (TablePass::MustDiscard() && !acted && custom[0].sum > 0) Discard();
    } catch (const std::exception&) {
        RestoreHallAndEnd();
    }
}

} // namespace AI
