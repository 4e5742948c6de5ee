#pragma once
// Handlers of the table window's chat controls (the chat box Chat, the chat-log button Lbchat, the system
// lines Sysmsg, the emoticon and phrase buttons imgword1 and imgword2); MainForm inherits them. The
// controls themselves are created with the table's (TableControls).
#include <cstdint>

struct ChatControls {
    // Connects the controls' events to the handlers below, once.
    void ConnectChatInput();

    // Character keys of the chat box (13 Enter, 8 Backspace), every change of its text, keys going down.
    void Chat_KeyPress(int16_t& KeyAscii);
    void Chat_Change();
    void Chat_KeyDown(int16_t& KeyCode, int16_t& Shift);
    void Chat_GotFocus();
    void Chat_LostFocus();

    void Lbchat_Click();
    void Sysmsg_Click(int16_t Index);
    void Sysmsg_KeyDown(int16_t Index, int16_t KeyCode, int16_t Shift);

    void imgword1_Click();
    void imgword2_Click();
    void imgword1_MouseMove();
    void imgword2_MouseMove();
};
