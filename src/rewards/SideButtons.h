#pragma once
// The table window's reward buttons and panels: the prize ranking (bt_prizesort, Pic_prizesort), the
// rules panel of the bets (Img_yan, Pic_chipinfo, the prize-pool counter Lb_prize), the VIP badges
// img_vip, the jade exchange and goods buttons (ImgJadeExch, Bank), and the hover resets of Pic_prize,
// imgLocation and pic_gskh_back. Controls are found by object name on the table picture, so each
// handler works with whatever the panels' set-ups have created. The chest images take their clicks
// themselves (Mod_Prop).
#include <cstdint>

class QWidget;

extern int16_t prizeFirstOpen;  // the next ranking opening asks for the whole list (set by the prize set-up)
extern int16_t prizeNeedUpdate; // the server marked the winner list as changed

namespace SideButtons {

// Wires every reward control that exists and is not wired yet; the set-ups that create such controls
// call it again.
void Connect();

void bt_prizesort_Click();
void bt_prizesort_MouseMove();
void Img_yan_Click();
void Img_yan_MouseMove();
void Lb_prize_MouseMove();
// x and y in the prize panel's twips.
void Pic_prize_MouseMove(float x, float y);
void img_vip_Click(int16_t Index);
void ImgJadeExch_MouseUp();
void ImgJadeExch_MouseMove();
void Bank_Click();
void Bank_MouseMove();
void imgLocation_MouseMove();
void pic_gskh_back_MouseMove();
void Pic_prizesort_KeyDown(int16_t KeyCode);
void Pic_chipinfo_KeyDown(int16_t KeyCode);

// The winner list as the ranking needs it (the winner-list code provides these): the ID of its first
// record (0 when empty), and its drawing into the panel.
int32_t FirstPrizeSortId();
void DrawPrizeSortList(QWidget* panel);

} // namespace SideButtons
