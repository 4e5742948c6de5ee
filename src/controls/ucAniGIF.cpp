/*
 * Drives an animated GIF from load to playback: a loader fills gifData_, LoadGifBytes parses it
 * into p_ and has BuildFrames prepare the frames, and the timer then steps curFrame_ and repaints.
 * curFrame_ counts from 1, and 0 means nothing is on show, which most play and query methods test
 * first. One timer does two jobs, told apart by timerMode_: playing, and building frames 2 to n
 * after the first is up. State changes go through SetAniTimer, which also resets action_, so
 * callers that want a paused state must set it afterwards.
 */
#include "controls/ucAniGIF.h"

#include "controls/DrawnSurface.h"
#include "platform/Downloader.h"

#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>

ucAniGIF::ucAniGIF(QWidget* parent) : QWidget(parent), remoteMaxBytes_(GifStream::kMaxStreamBytes) {
    // Where nothing is drawn the host window shows through.
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    // Mode 2 is the deferred build of the remaining frames; any other mode advances playback.
    timer_.onTimer = [this] {
        if (timerMode_ == 2)
            TimerDelayedBuild();
        else
            TimerNextFrame();
    };
}

ucAniGIF::~ucAniGIF() {
    if (download_) download_->Cancel();
    ClearGif();
}

// ---- properties

AniPicture ucAniGIF::AnimatedGIF() const {
    // The frame is exported and decoded again, so a caller gets either bytes that Qt can read or a
    // null picture.
    if (curFrame_ == 0) return {};
    AniPicture pic;
    pic.Data = FrameToGif(curFrame_);
    pic.Image = QImage::fromData(pic.Data, "GIF");
    if (pic.Image.isNull()) return {};
    return pic;
}

void ucAniGIF::setAnimatedGIF(const AniPicture& aGif) {
    gifData_ = aGif.Data;
    LoadGifBytes();
    // LoadGifBytes repaints only on success, so this call covers the null or unreadable picture.
    RepaintFrame();
    emit propertyChanged(QStringLiteral("AnimatedGIF"));
}

// Gives 0 after a stop as well, although p_.Frames still holds the list then.
int32_t ucAniGIF::FrameCount() const {
    return curFrame_ != 0 ? static_cast<int32_t>(p_.Frames.size()) : 0;
}

int32_t ucAniGIF::ActualWidth() const {
    return p_.Screen.Width * containerScale_;
}

int32_t ucAniGIF::ActualHeight() const {
    return std::abs(p_.Screen.Height) * containerScale_;
}

// The delay is clamped before the comparison: 5 becomes 10, and if 10 is already set no change is
// announced.
void ucAniGIF::setMinFrameDelay(int32_t delay) {
    delay = std::clamp(delay, 10, 32700);
    if (delay == minFrameDelay_) return;
    minFrameDelay_ = delay;
    emit propertyChanged(QStringLiteral("Delay"));
}

// The count lives in p_.Screen, which every load replaces, so it has to be set after loading. The
// sign is dropped: -3 is stored as 3.
void ucAniGIF::setLoops(int32_t count) {
    if (count == p_.Screen.Loops) return;
    p_.Screen.Loops = std::abs(count);
    emit propertyChanged(QStringLiteral("Loops"));
}

// -1 means nothing is on show and 0 means endless. With 3 loops and one pass finished the result
// is 2.
int32_t ucAniGIF::LoopsRemaining() const {
    if (curFrame_ == 0) return -1;
    if (p_.Screen.Loops == 0) return 0;
    return p_.Screen.Loops - loopsDone_;
}

// Read by BuildFrames, so it matters at the next build: 0 builds all frames at once, and the bit
// of value 2 keeps playback from starting by itself.
void ucAniGIF::setDelayAnimation(int32_t mode) {
    if (mode < 0 || mode > 3 || mode == delayAnimation_) return;
    delayAnimation_ = mode;
    emit propertyChanged(QStringLiteral("DelayAnimation"));
}

void ucAniGIF::setMouseIcon(const QPixmap& icon) {
    mouseIcon_ = icon;
    if (icon.isNull()) {
        mousePointer_ = 0;
        unsetCursor();
    } else {
        setCursor(QCursor(icon));
    }
    emit propertyChanged(QStringLiteral("MouseIcon"));
}

void ucAniGIF::setMousePointer(int32_t pointer) {
    mousePointer_ = static_cast<int16_t>(pointer);
    if (mousePointer_ == 0 && mouseIcon_.isNull()) unsetCursor();
}

// ---- loading

int32_t ucAniGIF::LoadGifBytes() {
    // Stops the timer before the frame lists go. ClearGif leaves p_.Screen alone, hence the
    // separate reset below.
    ClearGif();
    p_.Screen = GifStream::GifScreen{};
    auto fail = [this] {
        gifData_.clear();
        ClearGif();
        return 0;
    };
    if (gifData_.isEmpty()) return fail();
    frameTotal_ = GifStream::ReadGifFile(gifData_, p_);
    if (frameTotal_ == 0) return fail();
    bool first = true;
    // With delayed building this returns after frame 1 only. gifData_ must then stay untouched
    // until the other frames are built, because they are cut out of it.
    if (!BuildFrames(first)) return fail();
    RepaintFrame();
    return frameTotal_;
}

bool ucAniGIF::LoadAnimatedGIF_File(const QString& FileName) {
    QFile f(FileName);
    if (!FileName.isEmpty() && f.exists() && f.open(QIODevice::ReadOnly)) {
        // A file larger than any animation the reader would keep is not read whole.
        if (f.size() <= GifStream::kMaxStreamBytes) gifData_ = f.readAll();
        f.close();
    }
    if (LoadGifBytes() == 0) return false;
    // These scale modes depend on the GIF's own size, so new data needs a new fit; crop and fill
    // do not.
    if (stretch_ == 1 || stretch_ == 3 || stretch_ == 4) UserControl_Resize();
    return true;
}

bool ucAniGIF::LoadAnimatedGIF_Array(const QByteArray& Bytes) {
    gifData_ = Bytes;
    if (LoadGifBytes() == 0) return false;
    if (stretch_ == 1 || stretch_ == 3 || stretch_ == 4) UserControl_Resize();
    return true;
}

void ucAniGIF::LoadAnimatedGIF_Remote(const QString& RemotePath) {
    if (RemotePath.isEmpty()) return;
    if (!download_) download_ = new Downloader(this);
    // The running transfer is cancelled before its folder is replaced, since assigning
    // downloadDir_ deletes the old folder.
    download_->Cancel();
    // The body goes into a fresh private folder, removed with everything in it once it has been read.
    downloadDir_ = std::make_unique<QTemporaryDir>();
    const QString file =
        downloadDir_->isValid() ? downloadDir_->filePath(QStringLiteral("remote.gif")) : QString();
    const bool started =
        !file.isEmpty() &&
        download_->Get(QUrl(RemotePath), file, remoteMaxBytes_, remoteTimeoutMs_,
                       [this, file](const Downloader::Result& r) { RemoteArrived(r.ok, file); });
    if (!started) {
        downloadDir_.reset();
        emit RemoteLoadFailure();
    }
}

void ucAniGIF::setRemoteLimits(qint64 maxBytes, int timeoutMs) {
    // The lower bound equals the shortest body RemoteArrived accepts; the upper one is the
    // reader's own limit.
    remoteMaxBytes_ = std::clamp<qint64>(maxBytes, 15, GifStream::kMaxStreamBytes);
    remoteTimeoutMs_ = std::max(timeoutMs, 1);
}

bool ucAniGIF::RemoteLoading() const {
    return download_ && download_->Running();
}

// A transfer that failed (no answer, a status other than 200, past the cap, no data for too long) is the
// error status of the download: nothing is loaded.
void ucAniGIF::RemoteArrived(bool ok, const QString& file) {
    QByteArray bytes;
    if (ok) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) bytes = f.read(remoteMaxBytes_);
    }
    // The bytes are in memory and the file is closed by now, so the folder can go on every path,
    // failures included.
    downloadDir_.reset();
    if (!ok || bytes.size() < 15) {
        emit RemoteLoadFailure();
        return;
    }
    const QByteArray signature = bytes.left(6).toLower();
    if (signature != "gif89a" && signature != "gif87a") {
        emit RemoteLoadFailure();
        return;
    }
    // The unsigned cast stops bytes above 127 from turning negative. Sizes are stored low byte
    // first: 0x40 0x01 gives 64 + 256 = 320.
    const auto u8 = [&](int i) { return static_cast<int>(static_cast<uint8_t>(bytes[i])); };
    const int width = u8(6) | u8(7) << 8, height = u8(8) | u8(9) << 8;
    bool cancel = false;
    QPointer<ucAniGIF> self(this);
    emit RemoteLoadComplete(static_cast<float>(width * containerScale_),
                            static_cast<float>(height * containerScale_), cancel);
    // The handler may have started another download, or closed the control's window.
    if (!self || cancel || RemoteLoading()) return;
    gifData_ = bytes;
    if (LoadGifBytes() > 0 && (stretch_ == 1 || stretch_ == 3 || stretch_ == 4)) UserControl_Resize();
}

void ucAniGIF::Refresh() {
    update();
}

void ucAniGIF::ClearGif() {
    SetAniTimer(0);
    p_.Frames.clear();
    p_.Blocks.clear();
    p_.Palettes.clear();
    p_.CurPalette = 0;
    action_ = 0;
    curFrame_ = 0;
    strip_ = QImage();
    work_ = QImage();
    mask_.clear();
    mask_.shrink_to_fit();
    shown_ = QImage();
    update();
}

// ---- play state

void ucAniGIF::setAction(int32_t act) {
    // With curFrame_ at 0, either nothing loaded or stopped by command 0, every command is
    // ignored.
    if (curFrame_ == 0 || act < 0 || act > 4) return;
    switch (act) {
    case 0:
        SetAniTimer(0);
        loopsDone_ = 0;
        curFrame_ = 0;
        RepaintFrame();
        break;
    case 1:
        SetAniTimer(1);
        break;
    case 2:
        if (action_ != 0) {
            FinishPendingBuild();
            SetAniTimer(0);
            // Set after SetAniTimer(0), which writes 0 to action_.
            action_ = 2;
        }
        break;
    case 3:
        FinishPendingBuild();
        SetAniTimer(0);
        // Stepping wraps without counting a loop: with 5 frames, 5 is followed by 1.
        curFrame_ = curFrame_ >= static_cast<int32_t>(p_.Frames.size()) ? 1 : curFrame_ + 1;
        action_ = 2;
        RepaintFrame();
        break;
    case 4:
        FinishPendingBuild();
        SetAniTimer(0);
        loopsDone_ = 0;
        curFrame_ = 1;
        RepaintFrame();
        SetAniTimer(1);
        break;
    }
}

// Frames 2 to n are built before anything stops the deferred build's timer, so that no command can
// leave them unbuilt; the build then does not start playing by itself.
void ucAniGIF::FinishPendingBuild() {
    if (!BuildPending()) return;
    // Leaving mode 2 first makes BuildPending false, so the build cannot be run a second time.
    SetAniTimer(0);
    noStartOnFinish_ = true;
    bool first = false;
    BuildFrames(first);
    noStartOnFinish_ = false;
}

int32_t ucAniGIF::FrameDelay(int32_t frame) const {
    if (frame < 1 || frame > static_cast<int32_t>(p_.Frames.size())) return minFrameDelay_;
    // A frame's own delay of 20 ms with a minimum of 50 gives 50.
    return std::max(p_.Frames[static_cast<size_t>(frame - 1)].Delay, minFrameDelay_);
}

bool ucAniGIF::SetAniTimer(int32_t mode) {
    if (mode == 0) {
        timer_.setEnabled(false);
        timerMode_ = 0;
        action_ = 0;
        return false;
    }
    // action_ is 1 during the deferred build too, so a play request then changes nothing and the
    // build keeps its timer. Callers that want a restart must stop first.
    if (action_ == 1) return false;
    action_ = 0;
    if (curFrame_ == 0) return false;
    if (p_.Frames.size() <= 1 && mode == 1) return false;
    timerMode_ = mode;
    timer_.setInterval(mode == 2 ? 20 : FrameDelay(curFrame_));
    timer_.setEnabled(true);
    action_ = 1;
    return true;
}

void ucAniGIF::TimerNextFrame() {
    timer_.setEnabled(false);
    const int32_t n = static_cast<int32_t>(p_.Frames.size());
    if (n == 0 || curFrame_ == 0) return;
    ++curFrame_;
    bool ended = false;
    if (curFrame_ > n) {
        // Back to 1 before the loop check, because setAction(0) returns at once when curFrame_ is
        // 0. With 3 frames and 2 loops, the second step past frame 3 raises loopsDone_ to 2,
        // blanks the control and ends playback.
        curFrame_ = 1;
        if (p_.Screen.Loops != 0) {
            ++loopsDone_;
            if (loopsDone_ >= p_.Screen.Loops) {
                action_ = 0;
                setAction(0);
                loopsDone_ = 0;
                ended = true;
            }
        }
    }
    RepaintFrame();
    if (ended) {
        emit LoopsEnded();
        return;
    }
    timer_.setInterval(FrameDelay(curFrame_));
    timer_.setEnabled(true);
}

void ucAniGIF::TimerDelayedBuild() {
    // Resets action_ to 0; otherwise the SetAniTimer(1) at the end of BuildFrames would be
    // refused.
    SetAniTimer(0);
    bool first = false;
    BuildFrames(first);
}

// ---- host hooks

void ucAniGIF::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) emit propertyChanged(QStringLiteral("Enabled"));
}

void ucAniGIF::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Resumes what hideEvent paused, from the same frame; it has no effect with nothing on show or
    // a single frame.
    SetAniTimer(1);
}

void ucAniGIF::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    setAction(2);
}

void ucAniGIF::emitMouse(int kind, QMouseEvent* e) {
    int16_t button, shift;
    MouseArgs(e, kind == 2, button, shift);
    // Cut to a whole pixel before scaling: 10.7 at scale 15 gives 150, not 160.5.
    const float x = static_cast<float>(static_cast<int>(e->position().x()) * containerScale_);
    const float y = static_cast<float>(static_cast<int>(e->position().y()) * containerScale_);
    if (kind == 0) emit MouseDown(button, shift, x, y);
    if (kind == 1) emit MouseUp(button, shift, x, y);
    if (kind == 2) emit MouseMove(button, shift, x, y);
}

void ucAniGIF::mousePressEvent(QMouseEvent* e) {
    emitMouse(0, e);
}

void ucAniGIF::mouseReleaseEvent(QMouseEvent* e) {
    emitMouse(1, e);
    // A press dragged off the control and released outside gives MouseUp but no Click.
    if (rect().contains(e->position().toPoint())) emit Click();
}

void ucAniGIF::mouseMoveEvent(QMouseEvent* e) {
    emitMouse(2, e);
}

// ---- stored settings

void ucAniGIF::ReadProperties(const QVariantMap& bag) {
    // The settings are read before LoadGifBytes because the build already uses them.
    gifData_ = bag.value(QStringLiteral("GIF"), gifData_).toByteArray();
    minFrameDelay_ = static_cast<int16_t>(bag.value(QStringLiteral("Delay"), minFrameDelay_).toInt());
    stretch_ = bag.value(QStringLiteral("Stretch"), 1).toInt();
    delayAnimation_ = bag.value(QStringLiteral("DelayLoad"), 1).toInt();
    if (delayAnimation_ == -1) delayAnimation_ = 1;
    mirrored_ = bag.value(QStringLiteral("Mirror"), 0).toInt();
    setEnabled(bag.value(QStringLiteral("Enabled"), true).toBool());
    mouseIcon_ = bag.value(QStringLiteral("MouseIcon"), QPixmap()).value<QPixmap>();
    if (!mouseIcon_.isNull()) setCursor(QCursor(mouseIcon_));
    setMousePointer(bag.value(QStringLiteral("MousePointer"), 0).toInt());
    // Applied last, since loading overwrites the loop count with the one from the stream.
    if (LoadGifBytes() > 0) p_.Screen.Loops = bag.value(QStringLiteral("Loops"), p_.Screen.Loops).toInt();
}

QVariantMap ucAniGIF::WriteProperties() const {
    QVariantMap bag;
    bag.insert(QStringLiteral("GIF"), gifData_);
    // The defaults here must match the fallbacks in ReadProperties, or a value left out would come
    // back changed.
    auto put = [&](const char* key, int value, int def) {
        if (value != def) bag.insert(QString::fromLatin1(key), value);
    };
    put("Delay", minFrameDelay_, 50);
    put("Stretch", stretch_, 1);
    put("Loops", p_.Screen.Loops, 0);
    put("DelayLoad", delayAnimation_, 1);
    put("Mirror", mirrored_, 0);
    if (!mouseIcon_.isNull()) bag.insert(QStringLiteral("MouseIcon"), mouseIcon_);
    put("MousePointer", mousePointer_, 0);
    if (!isEnabled()) bag.insert(QStringLiteral("Enabled"), false);
    return bag;
}
