#pragma once
// The speech-bubble windows of received quick phrases: one frmSpeakBox per relative seat, captioned
// "speakbox" and tagged "speak" followed by the seat number.
#include "platform/Timer.h"

#include <QString>
#include <QWidget>
#include <cstdint>

class QLabel;

class frmSpeakBox : public QWidget {
  public:
    explicit frmSpeakBox(QWidget* owner);
    QLabel* labPhrase = nullptr;
    Timer tmrFadeIn{50};
    QString Tag() const { return tag_; }
    void setTag(const QString& t) { tag_ = t; }

    // Places the bubble beside relative seat `seat`, shows the text and starts the fade: the opacity rises
    // by `step` of 255 per tick to `alpha`, and the bubble hides `showMs` after it was shown (`spare` is
    // kept unread).
    void showMe(int seat, const QString& text, int alpha, int step, int spare, int showMs);
    int FadeAlpha = 0, FadeTarget = 0, FadeStep = 0, FadeSpare = 0, FadeShowMs = 0, FadeElapsed = 0;

  private:
    void tmrFadeIn_Timer();
    QString tag_;
};

namespace Mod_SpeakBox {
// Makes sure the bubble window of relative seat `seat` (0 to 3) is loaded, shaped from its picture, sized,
// placed beside the seat and kept on top.
void InitSpeakBox(int seat);
// The first loaded bubble window with this tag, nullptr when there is none.
frmSpeakBox* Find(const QString& tag);
// Unloads every window captioned "speakbox".
void UnloadAll();
void SetFormAlpha(QWidget* w, int alpha);
void SetFormTopMost(QWidget* w, bool topmost);
} // namespace Mod_SpeakBox
