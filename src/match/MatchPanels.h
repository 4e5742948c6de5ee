#pragma once
// The two match panels of the table window: the match panel (five match rows a page and the detail of
// one match with its sign-up button) and the ranking panel (ten ranking rows a page drawn as text).
// Both are 620 x 400 pixels, unscaled, laid over the table picture Pic1; MainForm keeps them as
// Pic_matchDetail and Pic_sortDetail, and their controls live in them under the names below.
#include <QVector>
#include <QWidget>
#include <cstdint>

class QFont;
class QLabel;
class ResImage;
class inode_pic;

// A panel that paints its own background and can be dragged with the left button.
class MatchPanelBase : public QWidget {
    Q_OBJECT
  public:
    explicit MatchPanelBase(QWidget* parent);
    QString dragFlag; // "1" while a drag is under way
    float dragX = 0, dragY = 0;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // Hover resets of the panel's buttons; the ranking panel skips them during a small drag movement.
    virtual void resetHovers() = 0;
    virtual bool hoversBeforeDrag() const = 0;
    virtual void paintContents(QPainter&) {}
    void moveBy(float dx, float dy);
};

class MatchListPanel : public MatchPanelBase {
    Q_OBJECT
  public:
    explicit MatchListPanel(QWidget* parent);
    ResImage* ImgMatch[5] = {};
    QLabel* LblMathName[5] = {};
    QLabel* LblMathStart[5] = {};
    QLabel* LblMathLeft[5] = {};
    QLabel* LblMathNum[5] = {};
    QWidget* LMatchShow = nullptr;
    QLabel* LblInfoLMatch[7] = {};
    inode_pic* ImgMatchListName = nullptr; // the list title
    QLabel* LblShowName = nullptr;
    QLabel* LblShowTip[4] = {};
    QLabel* LblShowInfo[4] = {};
    QLabel* LblNote = nullptr;
    QLabel* LblPrizeTip = nullptr;
    QVector<QLabel*> LblPrizeInfo; // grows with the longest prize table shown
    QLabel* LblShowLeftTime = nullptr;
    ResImage* ImgSign = nullptr;
    ResImage* ImgShowSign = nullptr;
    ResImage* ImgCloseList = nullptr;
    ResImage* ImgUppage = nullptr;
    ResImage* ImgDownpage = nullptr;
    QLabel* LblShowPage = nullptr;
    QLabel* prizeLine(int j);        // element j, created below element j - 1 when missing
    bool prizeLineFits(int j) const; // element j would lie whole on the panel

  protected:
    void resetHovers() override;
    bool hoversBeforeDrag() const override { return true; }
};

class SortPanel : public MatchPanelBase {
    Q_OBJECT
  public:
    explicit SortPanel(QWidget* parent);
    QLabel* LblSortInfo[5] = {};
    QLabel* LblSortTime = nullptr;
    ResImage* ImgCloseList = nullptr;
    ResImage* ImgUppage = nullptr;
    ResImage* ImgDownpage = nullptr;
    QLabel* LblShowPage = nullptr;

  protected:
    void resetHovers() override;
    bool hoversBeforeDrag() const override { return false; }
    void paintContents(QPainter& p) override;
    void keyPressEvent(QKeyEvent* e) override;
};

namespace Mod_Match {
// The panels of the table window, or null while they are not built.
MatchListPanel* ListPanel();
SortPanel* RankPanel();
// Shows a panel by growing it from (startLeft, startTop) to width x height at (left, top) in ten steps of
// at least 20 ms, processing window messages. A confirmed leave of the table, a newer zoom or StopZoom
// stops it with the panel hidden; so does the panel closed meanwhile.
void ZoomShowPic(QWidget* pic, float width, float height, float left, float top, float startLeft,
                 float startTop);
void StopZoom();
// The table window's handlers of the match buttons and panels.
void ImgShowMatch_MouseDown();
void ImgShowSort_MouseDown();
void ImgOpenMatchBtn_MouseUp();
void ImgSign_Click();
void ImgRefresh_Click();
void ImgDownpage_Click(int index);
void ImgUppage_Click(int index);
void ImgCloseList_Click(int index);
void LblMathStart_Click(int index);
// Shows the ranking page that starts at firstRow, with its pager.
void ShowSortPage(int16_t firstRow);
// Sets an image button up: its normal and hover pictures (hover 0: none), caption, caption size and colour
// (size 0: the control's own), hover marker "0", then draws it.
void PrepareImageButton(inode_pic* button, int normalId, int hoverId, const QString& caption, int16_t points,
                        uint32_t colour);
// An image button's caption, at the largest size up to `points` that fits the button's width.
void ShowCaption(inode_pic* button, const QString& caption, int16_t points = 12);
// What a label can show of a text: one line elided at the label's width, or for a wrapped label as many
// characters as its lines can hold (it clips the rest).
QString FittedText(const QLabel* label, const QString& text);
void SetFittedText(QLabel* label, const QString& text);
// One line of text elided at width pixels in font.
QString ElidedLine(const QFont& font, const QString& text, int width);
// Copies the texts the clock keeps current (countdowns, own place, time labels) into the panels.
void SyncPanelTexts();
// Raises an open panel over what the table raised since (the contest notice stays over it); every main tick
// and after every frame the tick dispatches.
void KeepPanelsOnTop();
} // namespace Mod_Match
