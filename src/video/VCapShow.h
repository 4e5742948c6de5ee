#pragma once
// The video component as the table code sees it: the relay and peer socket P2PSocket1, the camera vcap
// (behind the table window's vcap1 viewer) and the viewers (vshow, VShow.h), plus the table's video state.
// P2PSocket1 and vcap are null until VCapShow::Create makes the real ones (tests put doubles there);
// every call on a null one is skipped, and a camera that is not there counts as "no device".
// Events are std::function members that the owner sets; the real component calls them on the UI thread.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;
class MainForm;

class P2PSocket {
  public:
    virtual ~P2PSocket() = default;
    // Player id bound to peer slot 1 to 3 ("" when none).
    virtual QString UserID(int16_t slot) = 0;
    // 0 or less: free; below 10: not connected; 10 and up: connected; 15: full frame rate.
    virtual int16_t UserState(int16_t slot) = 0;
    virtual int16_t UserCount() = 0;
    virtual void UserCount_Let(int16_t) {}
    virtual void Login(const QString& name) = 0;
    virtual void Logout() = 0;
    virtual void RequestUser(int16_t slot, const QString& name) = 0;
    virtual void DropUser(int16_t slot) = 0;
    virtual void SendFormat(int16_t, int32_t) {}
    virtual void SendOption(int16_t, int16_t) {}
    virtual void SendFrame(int16_t, const QByteArray&) {}

    QString RelayHost;
    int32_t RelayPort = 8888;

    // Events: a peer's frame, the relay's answer to a login (2 = logged in), a slot's new state.
    std::function<void(int16_t slot, const QByteArray& data)> onDataArrival;
    std::function<void(int16_t state)> onLoginState;
    std::function<void(int16_t slot, int16_t state)> onUserStateChange;
};

class VCap {
  public:
    virtual ~VCap() = default;
    virtual void OpenDevice() = 0;
    // 0: capture started; anything else: no device or the device is busy.
    virtual int16_t StartCapture() = 0;
    virtual void StopCapture() {}
    virtual void CloseDevice() {}
    // True while frames are being captured (the hand-shake sends the last one only then).
    virtual bool Capturing() const { return false; }
    // Width in the high 16 bits, height in the low 16 bits of the frames it captures.
    virtual int32_t VideoFormat() const { return 0; }
    int16_t CaptureOption = 0;
    bool CaptureSwitch1 = false;
    bool CaptureSwitch2 = false;
    bool CaptureSwitch4 = false;

    // Each captured frame, a complete ".bmp" file.
    std::function<void(const QByteArray& data)> onFrameCaptured;
    // A camera that had started has stopped by itself (taken away or taken by another program).
    std::function<void()> onCaptureFailed;
};

extern P2PSocket* P2PSocket1;
extern VCap* vcap; // the camera behind the table window's vcap1 viewer

// Relay login state: -1 once the relay confirmed a login; peers are paired only then.
extern int16_t RelayLoggedIn;
extern int16_t RelayLogged;
// Per remote seat 1..3 (element 0 unused): a frame has opened the panel since its last reset.
extern bool RemoteSeen[4];
// Per remote seat 1..3: true while the player has switched this seat's video off (its frames are dropped).
extern bool RemoteVideoOn[4];
// Throttle counter per peer slot 1..3 (element 0 unused).
extern int16_t PeerFrameCount[4];
// The own camera's last frame (0) and the last frame of remote seats 1..3; empty until the first.
extern std::vector<uint8_t> LastFrame[4];
// Pop-out video windows: element 0 the own camera's (frm_Local), 1..3 the remote seats'; null while not
// loaded.
extern QWidget* frm_Remote[4];
// The pop-out window resized or opened last (0 own, 1..3 remote): the one Timer_Zoom redraws.
extern int16_t ZoomSeat;
// Toolbar buttons 0..15 showing their hover picture.
extern bool ImCmdHover[16];

class frm_Video;

namespace VCapShow {
// Creates the real component (relay socket and camera) and wires its events to the table window.
void Create(MainForm& f);
// Hides the pop-out window of seat k (0..3) and unloads it.
void UnloadRemote(int k);
// Resets the throttle counter of every slot bound to the player name.
void ResetSlotCounts(const QString& name);
// Pairs the table member at remote seat t (1..3) with a peer slot: the slot already bound to the name,
// else the highest-numbered free slot, else slot t.
void PairMember(int t);
// The camera start of the own details: placed on the own avatar, switches set, capture started; a
// camera that does not start is noticed under the table.
void CameraStart();
// No camera, or a busy one: the camera is off and hidden, which the system-message lines say.
void CameraUnavailable();
// A new line in the two system-message lines under the table, the older one moving up.
void Notice(const QString& text);
// The pop-out window of seat 0..3; with load, created (at normal size, hidden) when not loaded.
frm_Video* Window(int seat, bool load);
// Picture id of toolbar button 0..15, normal or hover.
int ToolbarPicture(int button, bool hover);
// True when the slot is bound to the name of a seat 1..3 now at the table.
bool SlotOfSeatedPlayer(int16_t slot);
// Start values of this header (tests); the component made by Create is destroyed.
void Reset();
} // namespace VCapShow
