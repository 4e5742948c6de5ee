#pragma once
// The chat log "聊天", the quick-phrase window and the rules and settings windows: one default instance each,
// created hidden on first use. Only what the table window's link code uses of them is here.
#include <QWidget>

class QListWidget;

// The chat log; its list Text1 holds the log.
class Talk : public QWidget {
  public:
    static Talk& instance();
    static bool exists();
    static void destroyInstance();
    QListWidget* Text1 = nullptr;
    // Rows the log keeps: the oldest go, so a long run of chat does not grow without end.
    static constexpr int kMaxRows = 500;
    // Adds text wrapped at width (in single-byte columns), keeps the last kMaxRows rows and shows the
    // newest.
    void AddLine(const QString& text, int width);

  private:
    Talk();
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

  private:
    huifu();
    void Form_Load();
};

// The rules window.
class rule : public QWidget {
  public:
    static rule& instance();
    static bool exists();
    static void destroyInstance();

  private:
    rule();
};

// The settings window.
class VosSet : public QWidget {
  public:
    static VosSet& instance();
    static bool exists();
    static void destroyInstance();

  private:
    VosSet();
};
