#pragma once
// The exit dialog "退出": the player asks to leave the table.
#include <QWidget>

class QLabel;
class ResImage;

class frmExit : public QWidget {
  public:
    // The loaded dialog, created (and its load step run) on first use.
    static frmExit& instance();
    static bool Loaded();
    static bool Visible();
    static void Unload();
    // The toolbar's exit action: the warning for the current state, then the dialog shown.
    static void ShowExitAsk();
    // The same dialog with its warning lines, leaving the other windows as they are (Esc on the table).
    static void ShowExitDialog();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    ResImage* pbCloseMe = nullptr;
    ResImage* pbCancel = nullptr;

    void Form_Load();
    void pbCancel_Click();
    void pbCloseMe_Click();

  private:
    frmExit();
};
