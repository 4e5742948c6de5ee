#pragma once
// The practice server standing in for the hall: it owns the hall window's caption on the window link,
// so the client finds its hall, and answers what the client asks of it (restore, minimise) and hears
// what it reports (login under way, logged in, playing, idle, wall laid).
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

namespace WindowLink {
class Window;
}

class HallStandIn : public QObject {
    Q_OBJECT
  public:
    explicit HallStandIn(const QString& caption, QObject* parent = nullptr);
    ~HallStandIn() override;

    bool listening() const;
    QString caption() const { return caption_; }
    bool minimised() const { return minimised_; }
    int loggedIn() const { return loggedIn_; }
    uint32_t lastMessage() const { return last_; }

    // The answer the hall gives to one message from the client.
    int32_t Handle(uint32_t msg, int32_t wParam, int32_t lParam);

    static constexpr uint32_t kSysCommand = 0x112;
    static constexpr int32_t kRestore = 0xF120;
    static constexpr int32_t kMinimise = 0xF020;
    static constexpr uint32_t kLoggedIn = 0x303;

  private:
    QString caption_;
    std::unique_ptr<WindowLink::Window> window_;
    bool minimised_ = false;
    int loggedIn_ = 0;
    uint32_t last_ = 0;
};
