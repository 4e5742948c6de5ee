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

#include "platform/ControlArray.h"
#include "platform/ResImage.h"
#include "platform/Timer.h"
#include "platform/Winsock.h"

#include <QLabel>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

namespace WindowLink {
class Window;
}
class classIniFile;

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
    ~MainForm() override;

    // The process's command line as the hall handed it over (everything after the program name).
    static QString CommandLine;

    // The table picture: 1024 x 768 at full scale, the parent of the table's controls.
    QWidget* Pic1 = nullptr;

    // Timers: the 50 ms main tick, the chat rate limit and the heartbeat. All off when created.
    Timer TimerBong{50};
    Timer TimerChat{800};
    Timer TimerKeepAlive{5000};
    // The one TCP connection, to the game server (or the SOCKS5 proxy).
    Winsock Winsock1;
    // The video setting file "vidiosetting.ini".
    std::unique_ptr<classIniFile> VideoIni;

    // Life-cycle handlers.
    void Form_Load();
    void Form_Resize();
    void Form_KeyDown(int16_t& KeyCode, int16_t& Shift);
    void Form_Unload(int16_t& Cancel);

    void TimerBong_Timer();
    void TimerChat_Timer();
    void TimerKeepAlive_Timer();
    void Winsock1_DataArrival(int64_t bytesTotal);
    void Winsock1_Close();
    // Moves as many bytes from the socket as the receive ring has room for; true when any came. While
    // the ring is full the socket is not read, so a burst waits there instead of overflowing the ring.
    bool TakeSocketBytes();

    // Lays out the skinned frame for the current window size (counts its calls for tests).
    void InitSkin();
    // The painted title of the skinned frame follows the window caption.
    void PaintCaption();
    // The title strip's icon, caption, buttons and drag strip show only where the table leaves the strip
    // free above it: on a screen too low for it they would lie on the top seats' portraits and cards.
    void ShowTitleStrip(bool shown);
    int InitSkinCalls = 0;

    // The skinned frame: the skin bitmap (hidden), the icon and caption of the title strip, the close and
    // minimise buttons (element 0 the one shown; 1 normal, 2 hover, 3 pressed picture) and the drag strip.
    ResImage* Skin = nullptr;
    ResImage* ImgIcon = nullptr;
    QLabel* lcaption = nullptr;
    ControlArray<ResImage> Imgclose{0, 3};
    ControlArray<ResImage> ImgMin{0, 3};
    QLabel* LbMove = nullptr;
    // -1: both buttons show their normal picture and may switch to hover.
    int16_t ButtonsNormal = -1;
    // A title-strip drag that the window system could not take over is followed here.
    bool DragActive = false;
    QPoint DragGrab;

    void Imgclose_Click(int16_t& Index);
    void Imgclose_MouseDown(int16_t& Index, int16_t& Button, int16_t& Shift, float& X, float& Y);
    void Imgclose_MouseMove(int16_t& Index, int16_t& Button, int16_t& Shift, float& X, float& Y);
    void Imgclose_MouseUp(int16_t& Index, int16_t& Button, int16_t& Shift, float& X, float& Y);
    void ImgMin_Click(int16_t& Index);
    void ImgMin_MouseDown(int16_t& Index, int16_t& Button, int16_t& Shift, float& X, float& Y);
    void ImgMin_MouseMove(int16_t& Index, int16_t& Button, int16_t& Shift, float& X, float& Y);
    void ImgMin_MouseUp(int16_t& Index, int16_t& Button, int16_t& Shift, float& X, float& Y);
    void LbMove_MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void LbMove_MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void Form_MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y);

    // Steps of the load step that tests run on their own.
    // Fits the window to a screen of w x h pixels and fixes the scale factors.
    void FitWindow(int w, int h);
    // Reads the "$"-separated command line; throws StartupError on a field that does not fit.
    void ReadCmdLine(const QString& line);
    // Builds LoginFrame from the account name and ticket; throws StartupError when they do not fit.
    void BuildLoginFrame();
    // Connects Winsock1 directly to GameServer, closing a half-open connection first.
    void ConnectDirect();
    // The first connection failed, or closed before the login reply: there is nothing to reconnect to,
    // so the start-up ends with a message and the hall restored.
    void StartupLinkLost();
    // Hides the table for the boss key, remembering the turn time in force.
    void BossKeyHide();

    // The hall's messages reach the window through this link window (the hooked window procedure).
    WindowLink::Window* HallLink() const { return hallLink_.get(); }
    void HookWindowProc();
    void UnhookWindowProc();

    // Handlers of other folders that the link code calls.
    void Pic1_KeyDown(int16_t& KeyCode, int16_t& Shift);
    void Tou_MouseMove(int16_t& Index, int16_t& Button, int16_t& Shift, float& X, float& Y);
    void Tou_Click(int16_t& Index);
    // Toolbar buttons 0 to 8 (2 start/continue, 5 the hand's sheet, 6 the hand history).
    void AnNiu_Click(int16_t& Index);
    bool Is_File_Exist(const QString& path, const QString& FileName);

    // Video chat (src/video/MainForm_Video.cpp): the component's events, the redraw timers, the seat
    // panels' toolbar and switches, and the video steps of the settings switch, leaving and closing.
    void P2PSocket1_LoginState(int16_t state);
    void P2PSocket1_UserStateChange(int16_t slot, int16_t state);
    void P2PSocket1_DataArrival(int16_t slot, const QByteArray& data);
    void vcap1_FrameCaptured(const QByteArray& data);
    // The camera failed while capturing: the own seat gets its portrait back and the notice.
    void vcap1_CaptureFailed();
    void Timer_Vshow_Timer(int k);
    void Timer_Zoom_Timer();
    void ImgShow_Click(int16_t Index);
    void Proponeself_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void vshow1_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void ShowPhotoSaved();
    void ImCmd_Click(int16_t Index);
    void ImCmd_MouseMove(int16_t Index);
    void PicLocal_MouseMove();
    // The settings window's video switch: on, or off (the settings file is the window's).
    void VideoSwitchOn();
    void VideoSwitchOff();
    // Leaving the table: the remote seats' video and peers go; the relay login and the camera stay.
    void VideoLeaveTable();
    // Closing the table window: the relay left, the camera released.
    void VideoShutdown();
    // Minimising the table window closes every shown pop-out video window.
    void VideoMinimized();

  protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    // The table's own windows go with it.
    void moveEvent(QMoveEvent* e) override;
    // Paints the skinned frame once it is laid out.
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    explicit MainForm(QWidget* parent = nullptr);
    void CreateSkinControls();
    std::unique_ptr<WindowLink::Window> hallLink_;
};

// A start-up step found input that does not fit; the load step's error path handles it.
struct StartupError {
    QString message; // shown to the player when not empty
};
