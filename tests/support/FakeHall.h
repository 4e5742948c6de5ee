#pragma once
// The hall as the client sees it: a window with a caption on the window link that records the messages
// it receives and answers the restore and minimise commands; it can post messages to the client.
#include "platform/WindowLink.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class FakeHall {
  public:
    struct Message {
        uint32_t msg;
        int32_t wParam;
        int32_t lParam;
    };
    explicit FakeHall(const QString& caption);
    ~FakeHall();

    QString caption() const { return caption_; }
    bool listening() const;
    const std::vector<Message>& Received() const { return received_; }
    int CountOf(uint32_t msg) const;
    // Restore (0xF120) and minimise (0xF020) commands received.
    int Restores() const;
    int Minimises() const;
    void Clear() { received_.clear(); }
    // Closes the hall window (the client then finds no hall).
    void Close();

    // Posts a message to the window with the client's caption.
    static bool PostToClient(const QString& clientCaption, uint32_t msg);

  private:
    QString caption_;
    std::unique_ptr<WindowLink::Window> window_;
    std::vector<Message> received_;
};
