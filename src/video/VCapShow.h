#pragma once
// The video component's members that the table code calls: the relay/peer socket and the camera.
// The component itself is not here yet; until it is, P2PSocket1 and vcap are null and every call on
// them is skipped, and a camera that is not there counts as "no device".
#include <QString>
#include <cstdint>
#include <vector>

class QWidget;

class P2PSocket {
  public:
    virtual ~P2PSocket() = default;
    // Player id bound to peer slot 1 to 3 ("" when none).
    virtual QString UserID(int16_t slot) = 0;
    // 10 or more: connected; 0 or less: free.
    virtual int16_t UserState(int16_t slot) = 0;
    virtual int16_t UserCount() = 0;
    virtual void Login(const QString& name) = 0;
    virtual void Logout() = 0;
    virtual void RequestUser(int16_t slot, const QString& name) = 0;
    virtual void DropUser(int16_t slot) = 0;
};

class VCap {
  public:
    virtual ~VCap() = default;
    virtual void OpenDevice() = 0;
    // 0: capture started; anything else: no device or the device is busy.
    virtual int16_t StartCapture() = 0;
    int16_t CaptureOption = 0;
    bool CaptureSwitch1 = false;
    bool CaptureSwitch2 = false;
    bool CaptureSwitch4 = false;
};

extern P2PSocket* P2PSocket1;
extern VCap* vcap; // the camera behind the table window's vcap1 picture

// Relay login state: set by the socket's login-state event, cleared by the continue command.
extern int16_t RelayLoggedIn;
extern int16_t RelayLogged;
// Per remote seat 1..3 (element 0 unused, LastFrame(0) is the own camera's frame).
extern bool RemoteSeen[4];
extern bool RemoteVideoOn[4];
extern int16_t PeerFrameCount[4];
extern std::vector<uint8_t> LastFrame[4];
// Pop-out video windows of remote seats 1..3, null while not loaded.
extern QWidget* frm_Remote[4];

namespace VCapShow {
// Hides the pop-out window of remote seat k (1..3) and unloads it.
void UnloadRemote(int k);
// Start values of this header (tests).
void Reset();
} // namespace VCapShow
