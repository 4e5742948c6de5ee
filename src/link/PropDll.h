#pragma once
// The optional props plug-in: the members the client calls on it. The plug-in is a shared library in
// the program folder that hands out an object of this interface; without it none of these calls is made.
#include "link/Frame.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// What the plug-in says about its treasure chests (all in table-window units). Arrays may come back short;
// the client checks every index before it uses one. Pictures are encoded image files (PNG, GIF).
struct PropChestInfo {
    std::vector<int32_t> pos;      // 15 rows of left, top
    std::vector<int32_t> centre;   // x, y of the opening point
    std::vector<int32_t> seatPos;  // 4 rows of left, top, by relative seat
    std::vector<int32_t> labelPos; // x of the caption's centre, y of its top
    std::vector<int16_t> anim;     // interval in ms, number of steps
    QByteArray closedPic;
    std::vector<int32_t> size; // width, height of a closed chest
    QByteArray openPic;
    std::vector<int32_t> openSize; // width, height of the opened chest
};

class PropDll {
  public:
    virtual ~PropDll() = default;
    // True = loaded. screenMode is 1 at the unscaled layout, else 2; arg15 is command-line field 15.
    virtual bool Initdll(QString& user, QString& ticket, const QString& mode, quintptr window,
                         const QString& name, int16_t& screenMode, int16_t& arg15) {
        (void)user, (void)ticket, (void)mode, (void)window, (void)name, (void)screenMode, (void)arg15;
        return true;
    }
    // True = treasure chests available.
    virtual bool GetBaoInfo(PropChestInfo& info) {
        (void)info;
        return false;
    }
    virtual void Rec_MSG(Frame& frame) = 0;
    virtual double CheckSendBuff() = 0;
    // Fills one item: kind 0 system text, 1 tip (rect of 4, fmt), 2 frame of 272 bytes, 3 portrait click,
    // 4 key press, 5 portrait hover; the picture is not used by the client.
    virtual void GetSendBuff(QByteArray& picture, QString& text, std::vector<uint8_t>& frame, int& kind,
                             std::vector<int32_t>& rect, std::vector<int32_t>& fmt) = 0;
    // Sheet texts (per relative seat, "|"-separated), amounts in gold, prize texts (label of seat s at s,
    // "|"-separated prize lines at 4 + s); 1 when ready.
    virtual int GetScoreInfo(QStringList& names, std::vector<double>& scores, QStringList& prizes) = 0;
    virtual void InitShowNext(bool show) = 0;
    virtual void rec_state(int what, bool on) = 0;
    virtual void SetKeyDown(int keyCode) = 0;
    virtual void FixBuffPos() = 0;
    virtual void UpdataMyProp(bool on) = 0;
    virtual void InitExit(int flag) = 0;
    // The player at that relative seat is gone.
    virtual bool ClearUser(int16_t seat) {
        (void)seat;
        return true;
    }
    // End-of-hand hook.
    virtual void InitShowEnd() {}
    // Registers the player of a seat; false when the plug-in refuses him.
    virtual bool SetUserinfo(const QString& username, const QString& name, int seatBit, int16_t seat,
                             bool member, uint8_t sex, const QString& rank, const QString& face) {
        (void)username, (void)name, (void)seatBit, (void)seat, (void)member, (void)sex, (void)rank,
            (void)face;
        return true;
    }
    // Whether the plug-in shows a seat (what 2).
    virtual void rec_state(int what, bool on, int16_t seat) { (void)what, (void)on, (void)seat; }
    // The goods window's state changed (2: a table window opened or closed).
    virtual void setbankstate(int16_t state) { (void)state; }
    // Shows or hides the plug-in's animation of the given kind.
    virtual void ShowGif(int16_t kind, bool show) { (void)kind, (void)show; }
    // Shows (true: it answers whether it does) or hides the video of a relative seat.
    virtual bool ShowQvVideo(int16_t seat, bool show, int16_t mode) {
        (void)seat, (void)show, (void)mode;
        return false;
    }
    // Initialise again from a file of the program folder.
    virtual void Ainit(const QString& file) { (void)file; }
};

// The plug-in library exports two C functions: PropDllInterfaceVersion, which must answer
// kPropDllVersion, and CreatePropDll, which hands out the object (owned by the library, never deleted by
// the client). A library of another version is not loaded.
constexpr int kPropDllVersion = 1;
using PropDllVersionFn = int (*)();
using PropDllCreateFn = PropDll* (*)();
#define PROPDLL_EXPORT extern "C" __attribute__((visibility("default")))
