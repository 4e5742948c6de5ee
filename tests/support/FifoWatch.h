#pragma once
// A FIFO for the tests of readers that must never wait on one. A writer end is opened now and then, so a
// reader that does wait is let go with an end of file (the fault then fails its test instead of hanging
// it), and Waited() tells whether one did.
#include <QByteArray>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class FifoWatch {
  public:
    explicit FifoWatch(const QByteArray& path) : path_(path), made_(::mkfifo(path.constData(), 0600) == 0) {
        thread_ = std::thread([this] {
            for (int i = 0; i < 600 && !stop_; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                // Opens only while a reader has the FIFO open.
                const int w = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                if (w >= 0) {
                    // Not a file put in the FIFO's place since.
                    struct stat st {};
                    if (::fstat(w, &st) == 0 && S_ISFIFO(st.st_mode)) waited_ = true;
                    ::close(w);
                }
            }
        });
    }
    ~FifoWatch() {
        stop_ = true;
        thread_.join();
    }
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    bool Made() const { return made_; }
    bool Waited() const { return waited_; }
    // Whether the FIFO still stands at its name (nothing replaced it).
    bool StillThere() const {
        struct stat st {};
        return ::lstat(path_.constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

  private:
    QByteArray path_;
    bool made_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> waited_{false};
    std::thread thread_;
};
