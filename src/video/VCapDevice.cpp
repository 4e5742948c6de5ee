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
    pattern_.onTimer = [this] { Tick(); };
}

VCapDevice::~VCapDevice() {
    CloseDevice();
}

bool VCapDevice::PatternOnly() {
    return qEnvironmentVariable("TESMOR_CAMERA") == QLatin1String("pattern");
}

void VCapDevice::OpenDevice() {
    if (open_) return;
    open_ = true;
    if (PatternOnly()) return;
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    if (inputs.isEmpty()) return; // the test pattern stands in
    camera_ = std::make_unique<QCamera>(inputs.front());
    session_ = std::make_unique<QMediaCaptureSession>();
    sink_ = std::make_unique<QVideoSink>();
    session_->setCamera(camera_.get());
    session_->setVideoSink(sink_.get());
    // The sink may report from another thread; the frame is taken on this object's (the UI) thread.
    connect(sink_.get(), &QVideoSink::videoFrameChanged, this, &VCapDevice::onVideoFrame,
            Qt::QueuedConnection);
    connect(camera_.get(), &QCamera::errorOccurred, this, [this](QCamera::Error e, const QString&) {
        if (e != QCamera::NoError) fallBackToPattern();
    });
}

int16_t VCapDevice::StartCapture() {
    if (!open_) return 1;
    capturing_ = true;
    if (camera_) {
        camera_->start();
        if (camera_->error() == QCamera::NoError) return 0;
        fallBackToPattern();
        return 0;
    }
    pattern_.setEnabled(true);
    return 0;
}

void VCapDevice::StopCapture() {
    capturing_ = false;
    pattern_.setEnabled(false);
    if (camera_) camera_->stop();
}

void VCapDevice::CloseDevice() {
    StopCapture();
    open_ = false;
    if (sink_) sink_->disconnect(this);
    session_.reset();
    sink_.reset();
    camera_.reset();
}

void VCapDevice::fallBackToPattern() {
    if (sink_) sink_->disconnect(this);
    if (camera_) camera_->stop();
    session_.reset();
    sink_.reset();
    camera_.reset();
    if (capturing_) pattern_.setEnabled(true);
}

void VCapDevice::Tick() {
    deliver(BmpFrame::TestPattern(kWidth, kHeight, patternFrame_++));
}

void VCapDevice::onVideoFrame(const QVideoFrame& frame) {
    if (!capturing_ || !frame.isValid()) return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - lastCameraMs_ < kIntervalMs) return;
    lastCameraMs_ = now;
    QImage img = frame.toImage();
    if (img.isNull()) return;
    img = img.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
              .convertToFormat(QImage::Format_RGB32);
    std::vector<uint32_t> px(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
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
