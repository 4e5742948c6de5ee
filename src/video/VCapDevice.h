#pragma once
// The camera (vcap) through Qt Multimedia, or with TESMOR_CAMERA=pattern a moving test pattern. Frames
// are 320 x 240 BMP files, at most 10 a second; each is shown in the camera's own viewer (the table
// window's vcap1) and handed to onFrameCaptured. Qt Multimedia is first asked for a camera by OpenDevice.
// Without a camera, or with one that is busy, StartCapture answers "no device" and nothing is sent; a
// camera that fails later stops and raises onCaptureFailed.
#include "platform/Timer.h"
#include "video/VCapShow.h"
#include "video/VShow.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoSink;
class QVideoFrame;

class VCapDevice : public QObject, public VCap {
    Q_OBJECT
  public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    static constexpr int kIntervalMs = 100;

    explicit VCapDevice(QObject* parent = nullptr);
    ~VCapDevice() override;

    void OpenDevice() override;
    int16_t StartCapture() override;
    void StopCapture() override;
    void CloseDevice() override;
    bool Capturing() const override { return capturing_; }
    int32_t VideoFormat() const override { return kWidth << 16 | kHeight; }

    // The viewer that shows the own picture (the table window's vcap1).
    QPointer<vshow> View;
    // True when a real camera delivers the frames.
    bool RealCamera() const { return camera_ != nullptr; }
    // One test-pattern frame now, delivered whether or not capture runs (tests and the benchmark).
    void Tick();
    // The camera stopped working (its error; tests call it to fail the camera): capture stops, the
    // camera is released and, when it was capturing, onCaptureFailed is raised.
    void CaptureFailed();
    // With TESMOR_CAMERA=pattern the test pattern is used even where a camera exists.
    static bool PatternOnly();

  private:
    void deliver(const QByteArray& frame);
    void onVideoFrame(const QVideoFrame& frame);
    void releaseCamera();

    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QVideoSink> sink_;
    Timer pattern_{kIntervalMs};
    bool open_ = false;
    bool capturing_ = false;
    uint32_t patternFrame_ = 0;
    qint64 lastCameraMs_ = -kIntervalMs;
};
