#pragma once
// The table window: the start-up window of the client.
// Each subsystem declares its controls of this window in its own struct; MainForm inherits them all,
// so every control keeps its name (MainForm::instance().MJ_Image[n]) and each folder edits only its own file.
#include "chat/ChatControls.h"
#include "claims/ClaimControls.h"
#include "match/MatchControls.h"
#include "rewards/RewardControls.h"
#include "table/TableControls.h"
#include "ui/table/InputControls.h"
#include "video/VideoControls.h"

#include "platform/Timer.h"

#include <QWidget>

// Scale factors of the table: 1.0, or 0.78125 on screens smaller than 1024 x 768.
extern float ScaleX;
extern float ScaleY;

class MainForm : public QWidget,
                 public TableControls,
                 public ClaimControls,
                 public InputControls,
                 public ChatControls,
                 public VideoControls,
                 public MatchControls,
                 public RewardControls {
    Q_OBJECT
  public:
    // The one default instance, created on first use.
    static MainForm& instance();
    static bool exists();
    // Tests destroy and recreate the window between cases.
    static void destroyInstance();

    // The table picture: 1024 x 768 at full scale, the parent of the table's controls.
    QWidget* Pic1 = nullptr;

    // The heartbeat: command 24 every 5 s while enabled.
    Timer TimerKeepAlive{5000};

  private:
    explicit MainForm(QWidget* parent = nullptr);
};
