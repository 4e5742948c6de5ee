/*
 * Produces the player's own video frames, from a camera or from a timer-driven test pattern, and
 * passes each to the viewer and then to onFrameCaptured. OpenDevice must come before StartCapture,
 * which returns 1 otherwise. Camera frames arrive queued on this object's thread, are thinned out,
 * scaled and turned into BMP files. A failed camera is released completely, so capture needs
 * another OpenDevice and StartCapture.
 */
#include "video/VCapDevice.h"

#include "video/BmpFrame.h"
#include "video/VShow.h"

#include <QCamera>
#include <QCameraDevice>
#include <QDateTime>
#include <QImage>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

VCapDevice::VCapDevice(QObject* parent) : QObject(parent) {
    pattern_.onTimer = [this] {
        if (capturing_) Tick();
    };
}

VCapDevice::~VCapDevice() {
    CloseDevice();
}

bool VCapDevice::PatternOnly() {
    return qEnvironmentVariable("TESMOR_CAMERA") == QLatin1String("pattern");
}

void VCapDevice::OpenDevice() {
    open_ = true;
    if (camera_ || PatternOnly()) return;
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    if (inputs.isEmpty()) return; // no device: StartCapture says so
    camera_ = std::make_unique<QCamera>(inputs.front());
    session_ = std::make_unique<QMediaCaptureSession>();
    sink_ = std::make_unique<QVideoSink>();
    session_->setCamera(camera_.get());
    session_->setVideoSink(sink_.get());
    // The sink may report from another thread; the frame is taken on this object's (the UI) thread.
    connect(sink_.get(), &QVideoSink::videoFrameChanged, this, &VCapDevice::onVideoFrame,
            Qt::QueuedConnection);
    // Queued: the camera is released outside its own signal.
    connect(
        camera_.get(), &QCamera::errorOccurred, this,
        [this, cam = camera_.get()](QCamera::Error e, const QString&) {
            // A queued error can arrive after its camera was released; camera_ is then null or
            // another camera, and the report is ignored.
            if (e != QCamera::NoError && camera_.get() == cam) CaptureFailed();
        },
        Qt::QueuedConnection);
}

int16_t VCapDevice::StartCapture() {
    if (!open_) return 1;
    if (PatternOnly()) {
        capturing_ = true;
        pattern_.setEnabled(true);
        return 0;
    }
    if (!camera_) return 1;
    camera_->start();
    if (camera_->error() != QCamera::NoError) {
        // Busy or broken: released, so that the next OpenDevice looks for a camera again.
        camera_->stop();
        // capturing_ is still false here, so the caller learns of the failure from the return
        // value and onCaptureFailed is not raised.
        releaseCamera();
        return 1;
    }
    capturing_ = true;
    return 0;
}

void VCapDevice::StopCapture() {
    // Cleared first: camera frames still queued are then dropped by onVideoFrame.
    capturing_ = false;
    pattern_.setEnabled(false);
    if (camera_) camera_->stop();
}

void VCapDevice::CloseDevice() {
    StopCapture();
    open_ = false;
    releaseCamera();
}

void VCapDevice::CaptureFailed() {
    // Read before StopCapture clears it; the callback comes last, when the camera is already
    // released.
    const bool wasCapturing = capturing_;
    StopCapture();
    releaseCamera();
    if (wasCapturing && onCaptureFailed) onCaptureFailed();
}

void VCapDevice::releaseCamera() {
    if (sink_) sink_->disconnect(this);
    if (camera_) camera_->disconnect(this);
    // The session refers to the sink and the camera, so it goes before them.
    session_.reset();
    sink_.reset();
    camera_.reset();
}

void VCapDevice::Tick() {
    const QByteArray frame = BmpFrame::TestPattern(kWidth, kHeight, patternFrame_++);
    if (View) View->ShowFrame(frame);
    if (onFrameCaptured) onFrameCaptured(frame);
}

void VCapDevice::onVideoFrame(const QVideoFrame& frame) {
    if (!capturing_ || !frame.isValid()) return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Measured from the last frame taken, before the costly conversion: of frames at 0, 40, 80 and
    // 120 ms, those at 0 and 120 pass.
    if (now - lastCameraMs_ < kIntervalMs) return;
    lastCameraMs_ = now;
    QImage img = frame.toImage();
    if (img.isNull()) return;
    img = img.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
              .convertToFormat(QImage::Format_RGB32);
    std::vector<uint32_t> px(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        // The mask clears the unused top byte of RGB32: 0xFF102030 becomes 0x102030.
        for (int x = 0; x < kWidth; ++x)
            px[size_t(y) * kWidth + size_t(x)] = row[x] & 0xFFFFFF;
    }
    deliver(BmpFrame::Make(kWidth, kHeight, px.data()));
}

void VCapDevice::deliver(const QByteArray& frame) {
    if (!capturing_ || frame.isEmpty()) return;
    if (View) View->ShowFrame(frame);
    if (onFrameCaptured) onFrameCaptured(frame);
}
