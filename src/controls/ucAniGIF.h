#pragma once
// ucAniGIF: the animated GIF player.
//
// Load a GIF from a picture (`setAnimatedGIF`), a file (`LoadAnimatedGIF_File`), bytes
// (`LoadAnimatedGIF_Array`, e.g. PictureStore::Bytes(id)) or an http/https address
// (`LoadAnimatedGIF_Remote`, whose outcome comes as RemoteLoadComplete or RemoteLoadFailure); it plays by
// itself on its own timer, each frame for its own delay but at least `MinFrameDelay` ms, `loops` passes (0 =
// endless), then goes blank and raises `LoopsEnded`. `setAction` takes the play commands 0 stop, 1 play, 2
// pause, 3 step, 4 restart. `setStretch` picks the scale mode (0 crop, 1 fit keeping the aspect (default), 2
// fill, 3 fit without enlarging, 4 the GIF's own size) and `setMirrored` flips left-right (1), top-bottom (2)
// or both (3). Setting `AnimatedGIF` to a null picture clears the control; reading it gives the frame shown
// as a GIF.
//
// Inside: the stream reader (GifStream) lists the frames; every frame is rebuilt as a one-frame GIF with
// an identity colour table and decoded by Qt into an 8-bit strip of colour indices; frames that overlap,
// carry transparency or ask for disposal are composed in a picture with a coverage mask.
#include "controls/GifStream.h"
#include "platform/Timer.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class Downloader;
class QTemporaryDir;

// A picture made from GIF data: the bytes and their decoding. Null when it holds no data.
struct AniPicture {
    QByteArray Data;
    QImage Image;
    bool IsNull() const { return Data.isEmpty(); }
};

class ucAniGIF : public QWidget {
    Q_OBJECT
  public:
    explicit ucAniGIF(QWidget* parent = nullptr);
    ~ucAniGIF() override;

    // Properties.
    AniPicture AnimatedGIF() const;
    void setAnimatedGIF(const AniPicture& aGif);
    int32_t FrameCount() const;
    int32_t ActualWidth() const;
    int32_t ActualHeight() const;
    int32_t Stretch() const { return stretch_; }
    void setStretch(int32_t newScale);
    int32_t MinFrameDelay() const { return minFrameDelay_; }
    void setMinFrameDelay(int32_t delay);
    int32_t loops() const { return p_.Screen.Loops; }
    void setLoops(int32_t count);
    int32_t LoopsRemaining() const;
    int32_t Mirrored() const { return mirrored_; }
    void setMirrored(int32_t style);
    int32_t Action() const { return action_; }
    void setAction(int32_t act);
    int32_t DelayAnimation() const { return delayAnimation_; }
    void setDelayAnimation(int32_t mode);
    QPixmap MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QPixmap& icon);
    void setMousePointer(int32_t pointer);
    int32_t MousePointer() const { return mousePointer_; }
    // Container units per pixel for the events' X and Y and for ActualWidth/ActualHeight (1: pixels;
    // a host measured in twips sets 15).
    void setContainerScale(int unitsPerPixel) { containerScale_ = unitsPerPixel < 1 ? 1 : unitsPerPixel; }

    // Methods.
    bool LoadAnimatedGIF_File(const QString& FileName);
    bool LoadAnimatedGIF_Array(const QByteArray& Bytes);
    // Starts a download (http or https only; a new one replaces one that runs). A body that arrives and
    // begins with a GIF signature raises RemoteLoadComplete and, unless the handler cancels, is loaded;
    // a download that cannot start or fails, or a body under 15 bytes or without the signature, raises
    // RemoteLoadFailure and leaves the animation shown before.
    void LoadAnimatedGIF_Remote(const QString& RemotePath);
    // The download's byte cap and its time without data (tests make them small).
    void setRemoteLimits(qint64 maxBytes, int timeoutMs);
    bool RemoteLoading() const;
    void Refresh();

    // Stored settings of the host's window definition ("GIF", "Delay", "Stretch", "DelayLoad", "Mirror",
    // "Enabled", "MouseIcon", "MousePointer", "Loops"); values equal to their defaults are left out when
    // writing.
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties() const;

    // Read-only views for tools and tests.
    int32_t CurFrame() const { return curFrame_; }
    int32_t FrameTotal() const { return frameTotal_; }
    const GifStream::GifScreen& Screen() const { return p_.Screen; }
    const std::vector<GifStream::GifFrame>& Frames() const { return p_.Frames; }
    const QImage& Strip() const { return strip_; } // 8-bit colour indices, frame k at x = its Offset
    bool HasComposition() const { return !work_.isNull(); }
    bool HasMask() const { return !mask_.empty(); }
    bool BuildPending() const { return timerMode_ == 2 && timer_.Enabled(); }
    // What the control shows of the current frame at scale 1: the animation's size, transparent where
    // the host window shows through.
    QImage ShownPicture() const;
    // The timer that plays the frames and runs the deferred build (tests fire it by hand).
    Timer& AniTimer() { return timer_; }
    // The frame export on its own: frame n of the strip as a GIF89a stream.
    QByteArray FrameToGif(int32_t frame) const;

  signals:
    void Click();
    void MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void LoopsEnded();
    // A download arrived and looks like a GIF of the logical screen size given (in container units);
    // setting Cancel keeps it from being loaded. Connect directly (Cancel is a reference).
    void RemoteLoadComplete(float gifWidth, float gifHeight, bool& Cancel);
    void RemoteLoadFailure();
    void reportOver(int32_t curFrame);
    // A setter changed a stored setting (the name of the property).
    void propertyChanged(const QString& name);

  protected:
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    // Loading and the play state (ucAniGIF.cpp).
    int32_t LoadGifBytes();
    void ClearGif();
    bool SetAniTimer(int32_t mode);
    void TimerNextFrame();
    void TimerDelayedBuild();
    void FinishPendingBuild();
    void RepaintFrame();
    int32_t FrameDelay(int32_t frame) const;
    void emitMouse(int kind, QMouseEvent* e);
    void RemoteArrived(bool ok, const QString& file);

    // Frame builder and composition (ucAniGIF_Build.cpp).
    bool BuildFrames(bool& firstPass);
    void BuildOneFrame(int32_t i, const QByteArray& ramp);
    void CreateWorkDibs(bool withMask);
    void RenderFrame(int32_t frame, bool dispose);
    QImage FrameColours(int32_t frame) const;

    // Drawing, scaling and mirroring (ucAniGIF_Draw.cpp).
    void PaintFrame(int32_t n);
    void UserControl_Resize();
    void ScaleToFit(int& w, int& h, float& sx, float& sy) const;
    void StretchMirror(int32_t style, bool firstOnly, bool withWork);

    GifStream::Parse p_;
    QByteArray gifData_;
    QImage strip_;              // Format_Indexed8, the frames side by side
    QImage work_;               // composition picture, Format_RGB32, the animation's size
    std::vector<uint8_t> mask_; // one byte a point: 1 = no frame covers it
    std::vector<uint32_t> savedBits_;
    std::vector<uint8_t> savedMask_;
    QImage shown_;  // the current frame as painted, ARGB
    QRect shownAt_; // where shown_ lies, in the animation's pixels

    int32_t minFrameDelay_ = 50;
    int32_t loopsDone_ = 0; // 32 bits: a loop count of 65535 is held
    int32_t action_ = 0;
    int32_t stretch_ = 1;
    int32_t curFrame_ = 0;
    int32_t delayAnimation_ = 1;
    int32_t mirrored_ = 0;
    int32_t frameTotal_ = 0;
    int32_t mousePointer_ = 0;
    int containerScale_ = 1;
    int timerMode_ = 0;
    bool noStartOnFinish_ = false;
    bool resizing_ = false;
    Timer timer_;
    QPixmap mouseIcon_;
    Downloader* download_ = nullptr;
    std::unique_ptr<QTemporaryDir> downloadDir_; // holds the body while it arrives
    qint64 remoteMaxBytes_;
    int remoteTimeoutMs_ = 30000;
};
