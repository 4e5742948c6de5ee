#pragma once
// The settlement sheet window.
#include <QWidget>
#include <cstdint>

class QLabel;
class ResImage;
class QListWidget;

// Text colour of a label as a Windows RGB value (red in the low byte).
void SetLabelForeColor(QLabel* label, int32_t color);

class Score : public QWidget {
  public:
    static Score& instance();
    static bool exists();
    static void destroyInstance();
    QListWidget* State[8] = {}; // rel: fan lines of a seat, rel + 4: its total lines
    ResImage* Tou[4] = {};
    QLabel* ID[4] = {};

  private:
    Score();
};
