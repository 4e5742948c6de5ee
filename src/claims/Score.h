#pragma once
// The settlement sheet window "战绩板" and the hand-history window "英雄榜".
#include <QString>
#include <QWidget>
#include <cstdint>

class QLabel;
class ResImage;
class QListWidget;

// Text colour of a list as a Windows RGB value (red in the low byte).
int32_t ListForeColor(QListWidget* list);
void SetListForeColor(QListWidget* list, int32_t color);
void SetLabelForeColor(QLabel* label, int32_t color);

class Score : public QWidget {
  public:
    static Score& instance();
    static bool exists();
    static void destroyInstance();

    // 0..3 the per-seat columns, 4..7 one summary line under each.
    QListWidget* State[8] = {};
    QLabel* ID[4] = {};
    ResImage* Tou[4] = {};
    // Hot spots over the minimise and close buttons of the background: either hides the window.
    QWidget* Image1[2] = {};

    // What the window shows was opened by the player (战绩, a history row), not put up at a hand's end:
    // it stays until he closes it. Any hide ends that, and so does a hand's sheet written into it.
    bool OpenedByPlayer() const { return byPlayer_; }
    void SetOpenedByPlayer(bool byPlayer) { byPlayer_ = byPlayer; }
    // The hand's own sheet is built from here. The results emptied the lists; a hand the player opened
    // since then is not built upon (nor recorded as this one).
    void BeginHandsSheet();
    void setVisible(bool visible) override;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    Score();
    void Form_Load();
    QPoint dragFrom_;
    bool byPlayer_ = false;
};

class Hero : public QWidget {
  public:
    static Hero& instance();
    static bool exists();
    static void destroyInstance();

    QListWidget* Num = nullptr;
    QListWidget* Grade[4] = {};
    QLabel* sumScore[4] = {};
    QLabel* ID[4] = {};
    ResImage* Tou[4] = {};
    QWidget* Image1[2] = {};

    // A double click on a list opens the sheet of its selected row's hand from the hand-record file (row -1,
    // nothing selected: the sheet as it stands).
    void RowDoubleClicked(int row);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    Hero();
    void selectRow(int row);
    QPoint dragFrom_;
};

// Places the sheet over the table picture and shows it, owned by the table window.
void CentreScoreOverTable();
// Centres a window over the laid-out table: the table's design size at the screen's scale from the table
// picture's top left (a window wider or taller than the table leaves bare room beside it, and a window
// centred there lay over the toolbar), ending before the stake panel's column with the clock.
void CentreOverTable(QWidget* w);
