#pragma once
// Notice window that another player left or the client was sent away.
#include <QWidget>

class QLabel;

class frmOtherExit : public QWidget {
  public:
    static frmOtherExit& instance();
    QLabel* Label1 = nullptr;

  private:
    frmOtherExit();
};
