#pragma once
// The player card: nine rows of a seated player's details. The seat hovers place, fill, show and hide it;
// the card itself only lays out its rows when it is created.
#include <QWidget>
#include <array>

class QLabel;
class ResImage;

class Information : public QWidget {
  public:
    static Information& instance();
    static bool exists();
    // The boss key unloads the card; the next hover creates it again.
    static void destroyInstance();

    ResImage* Background = nullptr;
    std::array<QLabel*, 9> Label{}; // the fixed captions
    std::array<QLabel*, 9> Inf{};   // the values

  private:
    Information();
    void Form_Load();
};
