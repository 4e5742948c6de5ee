#pragma once
// Notice window that another player left or the client was sent away; the player stays or leaves.
#include <QWidget>

class QLabel;
class ResImage;

class frmOtherExit : public QWidget {
  public:
    // The loaded window, created (and its load step run) on first use.
    static frmOtherExit& instance();
    static bool Loaded();
    static void Unload();
    QLabel* Label1 = nullptr;
    ResImage* imgOK = nullptr;
    ResImage* imgCancel = nullptr;

    void Form_Load();
    void imgCancel_Click();
    void imgOK_Click();

  private:
    frmOtherExit();
};
