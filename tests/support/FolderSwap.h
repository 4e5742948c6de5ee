#pragma once
// A folder and a link beside it trade names (rename with RENAME_EXCHANGE) over and over on a thread, for
// the tests of writers that must never go through a link put where their folder stood. Stop() leaves the
// folder back at its own name.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <thread>

class FolderSwap {
  public:
    FolderSwap(const QString& folder, const QString& link)
        : folder_(QFile::encodeName(folder)), link_(QFile::encodeName(link)) {
        thread_ = std::thread([this] {
            while (!stop_) {
                if (::renameat2(AT_FDCWD, folder_.constData(), AT_FDCWD, link_.constData(),
                                RENAME_EXCHANGE) == 0)
                    ++swaps_;
            }
        });
    }
    ~FolderSwap() { Stop(); }
    FolderSwap(const FolderSwap&) = delete;
    FolderSwap& operator=(const FolderSwap&) = delete;

    // Waits until the names traded places at least once more since the last call, so a writer's next
    // step always meets a swap under way, however the machine schedules the thread.
    void Turn() {
        const long seen = swaps_;
        while (swaps_ == seen && !stop_)
            std::this_thread::yield();
    }
    void Stop() {
        if (!thread_.joinable()) return;
        stop_ = true;
        thread_.join();
        if (swaps_ % 2 != 0)
            ::renameat2(AT_FDCWD, folder_.constData(), AT_FDCWD, link_.constData(), RENAME_EXCHANGE);
    }
    long Swaps() const { return swaps_; }

  private:
    QByteArray folder_, link_;
    std::atomic<bool> stop_{false};
    std::atomic<long> swaps_{0};
    std::thread thread_;
};
