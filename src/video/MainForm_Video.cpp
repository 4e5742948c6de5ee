// Video chat on the table window: the component's events, the redraw timers, the panels' toolbar, the
// camera and seat switches, photos, and the video steps of the settings switch, leaving and closing.
#include "chat/Information.h"
#include "claims/CheckedCtl.h"
#include "dispatch/UserDetail.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/PropDll.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeFile.h"
#include "platform/Settings.h"
#include "rewards/Mod_Prop.h"
#include "table/Image_Resource.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"
#include "video/BmpFrame.h"
#include "video/Photo.h"
#include "video/VCapShow.h"
#include "video/frm_Video.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <cmath>

namespace {

// These helpers accept null, so callers can pass the result of Ctl straight in.
void Hide(QWidget* w) {
    if (w) w->hide();
}
void Show(QWidget* w) {
    if (w) w->show();
}
void Front(QWidget* w) {
    if (w) {
        w->show();
        w->raise();
    }
}
bool Visible(QWidget* w) {
    // isHidden() tells whether the widget itself was hidden; a panel still counts as shown while
    // the window around it is not visible.
    return w && !w->isHidden();
}

// The props plug-in is told whether a seat's video is on show.
void TellPlugin(bool hidden, int seat) {
    // hidden is true when the video goes and false when it comes up.
    if (Prop_GameDllState > 0 && PropDllObj) PropDllObj->rec_state(2, hidden, static_cast<int16_t>(seat));
}

// The own seat's video panel goes and its portrait comes back (drawn by the plug-in where one is loaded).
void OwnPortraitBack(MainForm& f) {
    Hide(f.vcap1);
    Hide(Ctl(f.PicLocal, 0));
    Hide(f.Tiplbl);
    Hide(Ctl(f.ImgShow, 0));
    Front(Ctl(f.Tou, 0));
    if (Prop_GameDllState > 0) Hide(Ctl(f.Tou, 0));
    TellPlugin(true, 0);
}

QByteArray Bytes(const std::vector<uint8_t>& v) {
    // Makes a copy, so the bytes stay valid when the LastFrame they came from is refilled or
    // cleared.
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// The seat 1..3 whose player is bound to the slot; 0 for none.
int SeatOfSlot(int16_t slot) {
    if (!P2PSocket1) return 0;
    const QString name = P2PSocket1->UserID(slot);
    // Without this test a slot with no player would match an empty seat, whose name is empty too.
    if (name.isEmpty()) return 0;
    for (int k = 1; k <= 3; ++k)
        if (custom[k].name == name) return k;
    return 0;
}

void SetButtonPicture(ResImage* b, int id) {
    if (b) Image_Resource::LoadResPicture(id, QStringLiteral("GIF"), b);
}

void ShowPopOut(frm_Video* w, const QByteArray& frame) {
    // Draws only into a window already on show; it never opens one.
    if (!w || !w->isVisible()) return;
    w->vshow1->ShowFrame(frame);
    w->vshow1->show();
    w->vshow1->raise();
}

} // namespace

bool MainForm::Is_File_Exist(const QString& path, const QString& FileName) {
    // fileName() is the last part of the path as given, so the comparison is case-sensitive on any
    // file system. A folder of that name gives false.
    const QFileInfo fi(path);
    return fi.isFile() && fi.fileName() == FileName;
}

// ---- Component events ----------------------------------------------------------------------------

void MainForm::P2PSocket1_LoginState(int16_t state) {
    if (state != 2) return;
    RelayLoggedIn = -1;
    RelayLogged = -1;
    // Members seated while the relay was not logged in are paired now.
    if (VideoOn)
        for (int k = 1; k <= 3; ++k)
            VCapShow::PairMember(k);
}

void MainForm::P2PSocket1_UserStateChange(int16_t slot, int16_t state) {
    // The slot range is tested here because slot indexes PeerFrameCount below.
    if ((state != 14 && state != 15) || !P2PSocket1 || slot < 1 || slot > 3) return;
    if (!VCapShow::SlotOfSeatedPlayer(slot)) return;
    // Starting again at 0 lets the next three camera frames go out without a gap.
    PeerFrameCount[slot] = 0;
    P2PSocket1->SendFormat(slot, vcap ? vcap->VideoFormat() : 0);
    P2PSocket1->SendOption(slot, vcap ? vcap->CaptureOption : int16_t(0));
    // A new peer gets the current picture only while the own camera runs; else an empty frame.
    const bool running = vcap && vcap->Capturing() && Visible(vcap1);
    // An empty frame fails BmpFrame::Check in P2PSocket1_DataArrival, so it leaves the receiver's
    // picture as it is.
    P2PSocket1->SendFrame(slot, running ? Bytes(LastFrame[0]) : QByteArray());
}

void MainForm::vcap1_CaptureFailed() {
    OwnPortraitBack(*this);
    VCapShow::CameraUnavailable();
}

void MainForm::vcap1_FrameCaptured(const QByteArray& data) {
    // Kept before sending and whether or not anyone is connected: photos, the zoom window and
    // newly joined peers all read LastFrame[0].
    LastFrame[0].assign(data.begin(), data.end());
    if (P2PSocket1) {
        const int16_t n = P2PSocket1->UserCount();
        for (int16_t s = 1; s <= n && s <= 3; ++s) {
            if (P2PSocket1->UserState(s) < 10) continue;
            if (!VCapShow::SlotOfSeatedPlayer(s)) continue; // frames go to the players at this table only
            // A peer in state 15 gets every frame; the other states from 10 up get the thinned
            // stream below.
            if (P2PSocket1->UserState(s) == 15) {
                P2PSocket1->SendFrame(s, data);
                continue;
            }
            // The count thins the stream: frames 1 to 3 are sent (count 3), frames 4 to 23 only
            // raise it to 23, frame 24 is sent and sets it back to 3. From then on one frame in 21
            // goes out.
            int16_t& c = PeerFrameCount[s];
            if (c < 3) {
                P2PSocket1->SendFrame(s, data);
                ++c;
            } else if (c < 23) {
                ++c;
            } else {
                c = 3;
                P2PSocket1->SendFrame(s, data);
            }
        }
    }
    ShowPopOut(VCapShow::Window(0, false), data);
}

void MainForm::P2PSocket1_DataArrival(int16_t slot, const QByteArray& data) {
    const int k = SeatOfSlot(slot);
    if (k == 0) return;
    // Despite its name, RemoteVideoOn[k] is true while the seat's video is switched off:
    // ImCmd_Click sets it when hiding the panel and ImgShow_Click clears it. Frames arriving
    // meanwhile are dropped, not stored.
    if (RemoteVideoOn[k] || !P2PSocket1 || P2PSocket1->UserState(slot) < 10) return;
    // A peer's frame is outside input: only a sane BMP is kept, drawn or saved.
    if (!BmpFrame::Check(data)) return;
    LastFrame[k].assign(data.begin(), data.end());
    vshow* v = Ctl(vshow1, k);
    if (!v) return;
    // Only the first frame since the seat was reset opens the panel. RemoteSeen then stops later
    // frames from bringing back a viewer that was hidden on purpose.
    if (v->isHidden() && !RemoteSeen[k]) {
        TellPlugin(false, k);
        Show(Ctl(ImgKuang, k));
        Show(Ctl(PicLocal, k));
        if (Timer* t = Timer_Vshow(k)) t->setEnabled(true);
        Front(v);
        RemoteSeen[k] = true;
        v->ShowFrame(LastFrame[k]);
    } else {
        v->ShowFrame(data);
    }
    ShowPopOut(VCapShow::Window(k, false), data);
}

void MainForm::Timer_Vshow_Timer(int k) {
    Timer* t = Timer_Vshow(k);
    if (!t) return;
    // Runs once per start. The panel may have been hidden since the timer was set, so that is
    // tested before drawing.
    t->setEnabled(false);
    if (!Visible(Ctl(PicLocal, k))) return;
    if (vshow* v = Ctl(vshow1, k)) {
        v->ShowFrame(LastFrame[k]);
        v->ShowFrame(LastFrame[k]);
    }
}

void MainForm::Timer_Zoom_Timer() {
    Timer_Zoom.setEnabled(false);
    // A window closed since the step was asked for is not drawn into.
    frm_Video* w = VCapShow::Window(ZoomSeat, false);
    if (w && w->isVisible()) w->vshow1->ShowFrame(LastFrame[ZoomSeat]);
}

// ---- Seat switches and hover ---------------------------------------------------------------------

void MainForm::ImgShow_Click(int16_t Index) {
    if (Index == 0) {
        if (CameraOn == 0) return;
        if (vcap) vcap->StartCapture();
        Front(vcap1);
        Show(Ctl(PicLocal, 0));
        Hide(Ctl(ImgShow, 0));
        // Raised after the camera view, which Front has just put on top, so that the view does not
        // cover the toolbar strip.
        if (QWidget* p = Ctl(PicLocal, 0)) p->raise();
        if (ResImage* t = Ctl(Tou, 0)) {
            t->hide();
            t->setEnabled(false);
        }
        TellPlugin(false, 0);
        return;
    }
    if (Index < 1 || Index > 3) return;
    const int k = Index;
    // Clearing the flag lets P2PSocket1_DataArrival accept this seat's frames again.
    RemoteVideoOn[k] = false;
    TellPlugin(false, k);
    Show(Ctl(ImgKuang, k));
    Show(Ctl(PicLocal, k));
    Front(Ctl(vshow1, k));
    // The timer redraws the last kept frame, so the viewer has a picture before the next one
    // arrives.
    if (Timer* t = Timer_Vshow(k)) t->setEnabled(true);
}

void MainForm::Proponeself_MouseMove(int16_t, int16_t, float X, float Y) {
    if (!Proponeself) return;
    const int w = Proponeself->width(), h = Proponeself->height();
    // X and Y count 15 units to a pixel: over a width of 120 pixels, X = 1500 is pixel 100 and
    // inside, while X = 1800 is pixel 120 and outside.
    const bool inside = X > 0 && Y > 0 && w > static_cast<int>(std::nearbyint(X)) / 15 &&
                        h > static_cast<int>(std::nearbyint(Y)) / 15;
    if (inside && Prop_GameDllState > 0 && PropDllObj && HoverVideoAsked == 0) {
        // Set before the call, so further mouse moves do not ask the plug-in again until the flag
        // is back at 0.
        HoverVideoAsked = -1;
        // HoverVideoSeat holds the seat plus one, here 1 for seat 0; vshow1_MouseMove stores Index
        // + 1 in the same way.
        if (PropDllObj->ShowQvVideo(0, true, 0)) HoverVideoSeat = 1;
    }
}

void MainForm::vshow1_MouseMove(int16_t Index, int16_t, int16_t, float X, float Y) {
    vshow* v = Ctl(vshow1, Index);
    if (!v || Index < 1 || Index > 3 || Detail[Index].username.isEmpty()) return;
    // While the card is up, moves over a viewer do nothing.
    if (Information::exists() && Information::instance().isVisible()) return;
    const bool inside = X > 0 && Y > 0 && v->width() > X / 15 && v->height() > Y / 15;
    if (inside && Prop_GameDllState > 0 && PropDllObj && HoverVideoAsked == 0) {
        HoverVideoAsked = -1;
        if (PropDllObj->ShowQvVideo(Index, true, 0)) HoverVideoSeat = int16_t(Index + 1);
    }
    // The player card, filled as the seat's avatar fills it, placed under the viewer's third of the table.
    int16_t index = Index, button = 0, shift = 0;
    float x = 0, y = 0;
    Tou_MouseMove(index, button, shift, x, y);
    if (!Information::exists() || !Pic1) return;
    // Divided by 3 below, this gives the left edge of the viewer's third: on a form 1200 wide,
    // viewers 1, 2 and 3 give 0, 400 and 800.
    const int wide = static_cast<int>(std::nearbyint((Index - 1) * static_cast<double>(width())));
    Information::instance().move(Pic1->x() + this->x() + wide / 3,
                                 Pic1->y() + this->y() + static_cast<int>(height() * 0.14));
}

void MainForm::ShowPhotoSaved() {
    VCapShow::Notice(QStringLiteral("照相成功,照片保存在本机相册中。"));
}

// ---- Toolbar -------------------------------------------------------------------------------------

void MainForm::ImCmd_Click(int16_t Index) {
    const QString album = ProgramFolder::File(QStringLiteral("photo"));
    switch (Index) {
    case 0:
        // When OwnFolder refuses the folder, the click does nothing.
        if (SafeFile::OwnFolder(album))
            QDesktopServices::openUrl(QUrl::fromLocalFile(album)); // the desktop's opener, never a shell
        return;
    case 1:
    case 5:
    case 9:
    case 13: {
        // Each seat has four buttons in a row, so the quotient is the seat (9 / 4 = 2) and the
        // remainder the action.
        const int seat = Index / 4;
        // With false the result may be null when the seat has no window. With true, as below, it
        // is used without a null test.
        frm_Video* w = VCapShow::Window(seat, false);
        if (w && w->isVisible()) {
            // A second press on the zoom button closes the window again.
            VCapShow::UnloadRemote(seat);
            return;
        }
        w = VCapShow::Window(seat, true);
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        w->show();
        // Shifts from the centre as shares of the form's height (a) and width (b): seat 0 goes low
        // and left, seats 1 to 3 go high at left, middle and right.
        static const float a[4] = {0.2f, -0.2f, -0.2f, -0.2f};
        static const float b[4] = {-0.2f, -0.25f, 0.0f, 0.25f};
        const float T = float(y()) * 15, L = float(x()) * 15, W = float(width()) * 15,
                    H = float(height()) * 15;
        // Worked in fifteenths of a pixel: for seat 0, a form 800 pixels high (H = 12000) and
        // HeightTw = 6000 give T + 3000 + 2400, which is 360 pixels below the form's top.
        const float top = T + (H - w->HeightTw) / 2 + a[seat] * H;
        const float left = L + (W - w->WidthTw) / 2 + b[seat] * W;
        w->move(int(std::nearbyint(left / 15)), int(std::nearbyint(top / 15)));
        ZoomSeat = int16_t(seat);
        // The window is still blank here; Timer_Zoom_Timer draws the last frame into it on the
        // next tick.
        Timer_Zoom.setEnabled(true);
        return;
    }
    case 2:
    case 6:
    case 10:
    case 14: {
        const int seat = Index / 4;
        // Saves the last kept frame, not a fresh one. An empty LastFrame comes back as NoFrame and
        // leads to the third notice.
        const Photo::Result r = Photo::Save(album, QDateTime::currentDateTime(), Bytes(LastFrame[seat]));
        if (r == Photo::Result::Saved)
            ShowPhotoSaved();
        else if (r == Photo::Result::Failed)
            VCapShow::Notice(QStringLiteral("照相失败,照片没有保存。"));
        else
            VCapShow::Notice(QStringLiteral("还没有视频画面,不能照相。"));
        return;
    }
    case 3:
        if (CameraOn == 0 || !Visible(vcap1)) return;
        if (vcap) vcap->StopCapture();
        Hide(vcap1);
        Hide(Ctl(PicLocal, 0));
        Hide(Tiplbl);
        Show(Ctl(ImgShow, 0));
        Front(Ctl(Tou, 0));
        Front(Ctl(ImgShow, 0));
        // Raised once more after ImgShow, so that the portrait ends up on top of it.
        Front(Ctl(Tou, 0));
        if (Prop_GameDllState > 0) {
            Hide(Ctl(Tou, 0));
            TellPlugin(true, 0);
        }
        return;
    case 4:
    case 8:
    case 12: {
        const int k = Index / 4;
        // Already switched off: leaving here keeps the plug-in from being told twice.
        if (RemoteVideoOn[k]) return;
        RemoteVideoOn[k] = true;
        Hide(Ctl(PicLocal, k));
        // A viewer that was not on show stays hidden; only one on show tells the plug-in.
        if (Visible(Ctl(vshow1, k))) {
            Hide(Ctl(vshow1, k));
            TellPlugin(true, k);
        }
        Hide(Ctl(ImgKuang, k));
        // The pop-out is only hidden, not unloaded. With the flag set above, no new frames reach
        // it.
        if (frm_Video* w = VCapShow::Window(k, false); w && w->isVisible()) w->hide();
        Show(Ctl(ImgShow, k));
        return;
    }
    default:
        return; // 7, 11, 15: nothing
    }
}

void MainForm::ImCmd_MouseMove(int16_t Index) {
    if (Index < 0 || Index > 15) return;
    ResImage* b = Ctl(ImCmd, Index);
    // The flag makes the hover picture load once on entry instead of on every mouse move;
    // PicLocal_MouseMove clears it.
    if (!ImCmdHover[Index]) {
        ImCmdHover[Index] = true;
        SetButtonPicture(b, VCapShow::ToolbarPicture(Index, true));
    }
    // Only the own seat's four buttons have a tip.
    if (Index > 3 || !Tiplbl || !b) return;
    static const char* tips[4] = {"像册", "放大", "拍照", "视频开关"};
    QWidget* strip = Ctl(PicLocal, 0);
    if (!strip) return;
    // The tip for button 3 has four characters and gets 54 units, the others have two and get 28;
    // at ScaleX 1.5 the short one is 42 pixels wide.
    Tiplbl->resize(int(std::nearbyint((Index == 3 ? 54 : 28) * ScaleX)), int(std::nearbyint(16 * ScaleY)));
    Tiplbl->setText(QString::fromUtf8(tips[Index]));
    Tiplbl->move(strip->x() + b->x() + b->width(), strip->y() + int(std::nearbyint(10 * ScaleY)));
    Front(Tiplbl);
}

void MainForm::PicLocal_MouseMove() {
    if (Visible(Tiplbl)) Tiplbl->hide();
    static const int order[16] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 13, 14, 7, 11, 15};
    // Restores each button still marked as hovered, whichever seat it belongs to, so the pointer
    // may leave by any panel.
    for (int i : order)
        if (ImCmdHover[i]) {
            ImCmdHover[i] = false;
            SetButtonPicture(Ctl(ImCmd, i), VCapShow::ToolbarPicture(i, false));
        }
}

// ---- Settings switch, leaving, closing -----------------------------------------------------------

// The settings window writes "vidiosetting.ini" and calls these for the component and the panels.
void MainForm::VideoSwitchOn() {
    VideoOn = -1;
    // The login needs the own name and happens once; VideoStarted stays set until VideoSwitchOff
    // clears it.
    if (!custom[0].name.isEmpty() && VideoStarted == 0) {
        VideoStarted = -1;
        if (P2PSocket1) {
            // Host, port and user count go in before Login, because RelaySocket::Login reads the
            // address at once.
            P2PSocket1->RelayHost = GameServer.host;
            P2PSocket1->RelayPort = Settings::VideoRelayPort();
            P2PSocket1->UserCount_Let(3);
            P2PSocket1->Login(custom[0].name);
        }
    }
    if (CameraOn) {
        if (vcap) vcap->StartCapture();
        Show(vcap1);
        Front(Ctl(PicLocal, 0));
        Hide(Ctl(ImgShow, 0));
        if (ResImage* t = Ctl(Tou, 0)) {
            t->hide();
            t->setEnabled(false);
        }
        TellPlugin(false, 0);
    } else if (!custom[0].name.isEmpty()) {
        // Video switched on after the own details came: the camera starts now, not at the next details.
        VCapShow::CameraStart();
        // Tested again because CameraStart may have changed it; without a camera the portrait
        // stays.
        if (CameraOn) {
            Hide(Ctl(ImgShow, 0));
            if (ResImage* t = Ctl(Tou, 0)) {
                t->hide();
                t->setEnabled(false);
            }
            TellPlugin(false, 0);
        }
    }
    for (int k = 1; k <= 3; ++k)
        if (Visible(Ctl(ImgShow, k))) {
            Show(Ctl(vshow1, k));
            Show(Ctl(ImgKuang, k));
            Show(Ctl(PicLocal, k));
            Hide(Ctl(ImgShow, k));
            Hide(Ctl(Tou, k));
            TellPlugin(false, k);
        }
}

void MainForm::VideoSwitchOff() {
    VideoOn = 0;
    // The view is tested too, so a camera the player already switched off with button 3 is not
    // stopped a second time.
    if (CameraOn && Visible(vcap1)) {
        if (vcap) vcap->StopCapture();
        OwnPortraitBack(*this);
    }
    for (int k = 1; k <= 3; ++k)
        if (Visible(Ctl(vshow1, k))) {
            Hide(Ctl(vshow1, k));
            Hide(Ctl(ImgKuang, k));
            Hide(Ctl(PicLocal, k));
            Hide(Ctl(ImgShow, k));
            Front(Ctl(Tou, k));
            if (Prop_GameDllState > 0) Hide(Ctl(Tou, k));
            TellPlugin(true, k);
        }
    // Seat 0 is included: the own picture may have a pop-out as well.
    for (int k = 0; k <= 3; ++k)
        if (frm_Video* w = VCapShow::Window(k, false); w && w->isVisible()) w->hide();
    if (P2PSocket1) P2PSocket1->Logout();
    // Logged out: nobody is paired until the relay takes a new login.
    RelayLoggedIn = 0;
    RelayLogged = 0;
    VideoStarted = 0;
    // With RemoteSeen cleared, the first frame after video is switched on again can open the
    // seat's panel.
    for (int k = 1; k <= 3; ++k)
        RemoteSeen[k] = false;
}

void MainForm::VideoLeaveTable() {
    for (int k = 1; k <= 3; ++k) {
        PeerFrameCount[k] = 0;
        RemoteVideoOn[k] = false;
        RemoteSeen[k] = false;
        Hide(Ctl(PicLocal, k));
        Hide(Ctl(ImgShow, k));
        Hide(Ctl(ImgKuang, k));
        Hide(Ctl(vshow1, k));
        if (P2PSocket1) P2PSocket1->DropUser(static_cast<int16_t>(k));
        // Once the name is gone, SeatOfSlot no longer finds this seat, so frames still on their
        // way are dropped.
        custom[k].name.clear();
        VCapShow::UnloadRemote(k);
    }
    // Emptied so that a later redraw or photo cannot bring back the picture of a player from the
    // table just left.
    for (int k = 1; k <= 3; ++k)
        LastFrame[k].clear();
}

void MainForm::VideoShutdown() {
    if (P2PSocket1) P2PSocket1->Logout();
    // Capture is stopped before the device is closed.
    if (CameraOn == -1 && vcap) {
        vcap->StopCapture();
        vcap->CloseDevice();
    }
    // Hidden pop-outs are unloaded too, whereas VideoMinimized takes only those on show.
    for (int k = 0; k <= 3; ++k)
        if (VCapShow::Window(k, false)) VCapShow::UnloadRemote(k);
}

void MainForm::VideoMinimized() {
    for (int k = 0; k <= 3; ++k)
        if (frm_Video* w = VCapShow::Window(k, false); w && w->isVisible()) VCapShow::UnloadRemote(k);
}
