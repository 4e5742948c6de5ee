#pragma once
// Least form until the settlement sheet lands: the window's player-name labels.
#include <QWidget>
#include <cstdint>

class QLabel;

// Text colour of a label as a Windows RGB value (red in the low byte).
void SetLabelForeColor(QLabel* label, int32_t color);

class Score : public QWidget {
  public:
    static Score& instance();
    static bool exists();
    static void destroyInstance();

    QLabel* ID[4] = {};

  private:
    Score();
};
