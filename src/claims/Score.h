#pragma once
// The settlement sheet window.
#include <QWidget>

class QLabel;
class ResImage;
class QListWidget;

class Score : public QWidget {
  public:
    static Score& instance();
    static void destroyInstance();
    QListWidget* State[8] = {}; // rel: fan lines of a seat, rel + 4: its total lines
    ResImage* Tou[4] = {};
    QLabel* ID[4] = {};

  private:
    Score();
};
