#pragma once
// The optional props plug-in: the members the client calls on it. The plug-in is a shared library in
// the program folder that hands out an object of this interface; without it none of these calls is made.
#include "link/Frame.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class PropDll {
  public:
    virtual ~PropDll() = default;
    virtual void Rec_MSG(Frame& frame) = 0;
    virtual double CheckSendBuff() = 0;
    // Fills one item: kind 0 system text, 1 tip (rect of 4, fmt), 2 frame of 272 bytes, 3 portrait click,
    // 4 key press, 5 portrait hover; the picture is not used by the client.
    virtual void GetSendBuff(QByteArray& picture, QString& text, std::vector<uint8_t>& frame, int& kind,
                             std::vector<int32_t>& rect, std::vector<int32_t>& fmt) = 0;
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
