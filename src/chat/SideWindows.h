#pragma once
// The chat log "聊天", the quick-phrase window, the rules window and the settings window: one default
// instance each, created hidden on first use, owned by the table window.
#include <QWidget>
#include <cstdint>

class QLabel;
class QListWidget;
class ResImage;

// The chat log; its list Text1 holds the log, oldest line first. The strip Label1 closes it.
class Talk : public QWidget {
  public:
    static Talk& instance();
    static bool exists();
    static void destroyInstance();
    QListWidget* Text1 = nullptr;
    QLabel* Label1 = nullptr;

    void Label1_Click();
    void Text1_KeyDown(int16_t KeyCode, int16_t Shift);
    // Scrolls the log so that its last line is its top line.
    void ScrollToEnd();
    // Rows the log keeps: the oldest go, so a long run of chat does not grow without end.
    static constexpr int kMaxRows = 500;
    // Adds text wrapped at width (in single-byte columns), keeps the last kMaxRows rows and shows the
    // newest.
    void AddLine(const QString& text, int width);

  private:
    Talk();
    void Form_Load();
    void ShowNewest();
};

// The quick-phrase window; its lists hold the phrases of sections "Phrase1" and "Phrase2" of "chat.ini",
// read once, when the window is first used. Row n - 1 is phrase number n.
class huifu : public QWidget {
  public:
    static huifu& instance();
    static bool exists();
    static void destroyInstance();
    QListWidget* List1 = nullptr;
    QListWidget* List2 = nullptr;
    QLabel* Label1 = nullptr;
    ResImage* Picture1 = nullptr;
    ResImage* Picture2 = nullptr;
    int16_t CurrentTab = 1;

    // Sends the phrase of row `row` of list 1 or 2 and closes the window.
    void List_DblClick(int list, int row);
    void Picture_Click(int tab);
    void Picture_MouseMove(int tab);
    void Form_MouseMove();
    void Label1_Click();

  private:
    huifu();
    void Form_Load();
};

// The rules window: the title and the text of "rule.ini".
class rule : public QWidget {
  public:
    static rule& instance();
    static bool exists();
    static void destroyInstance();
    QLabel* Label1 = nullptr;
    QLabel* LblInfo = nullptr;

  private:
    rule();
    void Form_Load();
};

// The sound and video settings window.
class VosSet : public QWidget {
  public:
    static VosSet& instance();
    static bool exists();
    static void destroyInstance();
    ResImage* Image1[5] = {};
    ResImage* Command2[5] = {};
    ResImage* Command1[2] = {};

    void Command2_Click(int Index);
    void Command1_Click(int Index);
    // Each switch's picture from its flag (the window shows them again when it opens).
    void Refresh();

  private:
    VosSet();
    void Form_Load();
    void VideoSwitch();
};
