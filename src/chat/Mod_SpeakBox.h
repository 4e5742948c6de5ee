#pragma once
// The speech-bubble windows of received quick phrases: one frmSpeakBox per relative seat, captioned
// "speakbox" and tagged "speak" followed by the seat number, cut to the outline of the seat's bubble
// picture. A bubble fades in, holds, fades out and is then parked off the screen until its seat speaks again.
#include "platform/Timer.h"

#include <QList>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <cstdint>

class QLabel;

class frmSpeakBox : public QWidget {
  public:
    explicit frmSpeakBox(QWidget* owner);
    QLabel* labPhrase = nullptr;
    // The fade clock. The fade is counted in ticks; one tick is the system timer's resolution, so that a
    // bubble of the usual values (210, 8, 4, 2000) lasts about five seconds.
    Timer tmrFadeIn{16};
    QString Tag() const { return tag_; }
    void setTag(const QString& t) { tag_ = t; }

    // Places the bubble beside relative seat `seat` with the text and restarts the fade: the alpha rises by
    // stepIn per tick below peak, holds for `hold` counter units, then falls by stepOut per tick.
    void showMe(int16_t seat, const QString& text, int16_t peak, int16_t stepIn, int16_t stepOut,
                int16_t hold);
    void tmrFadeIn_Timer();
    // The bubble's outline less what covers the table's tiles: a bubble never lies over a window, an offer
    // or a notice; wholly covered it hides until it comes out again.
    void CutCovered();
    // The outline of the bubble's picture.
    QRegion shape;

    int16_t FadeCount = 0, PeakAlpha = 0, FadeInStep = 0, FadeOutStep = 0, HoldCount = 0, SpeakSeat = 0;

  private:
    QString tag_;
    bool hiddenUnder_ = false;
};

namespace Mod_SpeakBox {
// Makes sure the bubble window of relative seat `seat` (0 to 3) exists: created, shaped, parked off the
// screen beside its seat and shown. An existing window is left as it is.
void InitSpeakBox(int16_t seat);
// Shapes w by bubble picture `index`: false, changing nothing, when a window with that tag exists. A
// transparent colour below 1 is replaced by the colour of pixel (0, 0) (0x00BBGGRR).
bool ShapeFormByPicture(frmSpeakBox* w, int16_t index, int32_t& transColour);
// Alpha 0 to 255; any other value does nothing. The alpha set last is the window's "Alpha" property.
void SetFormAlpha(QWidget* w, int alpha);
void SetFormTopMost(QWidget* w, bool topmost);
// The first bubble window with this tag, nullptr when there is none.
frmSpeakBox* Find(const QString& tag);
QList<frmSpeakBox*> All();
// Unloads every bubble window.
void UnloadAll();
// The table window was minimised (hide them all) or restored (stopped, alpha 0, hidden, on top).
void TableResized(bool minimised);
// A bubble window that is not fading: parked off the screen or hidden, it does not follow the table.
bool Parked(const QWidget* w);
} // namespace Mod_SpeakBox
