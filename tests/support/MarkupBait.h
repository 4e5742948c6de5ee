#pragma once
// A text that, read as markup, loads a FIFO as its picture, and whether anyone opened that FIFO. Short
// enough for a 32-byte name field.
#include "support/FifoWatch.h"

#include <QString>
#include <cstdlib>
#include <memory>
#include <unistd.h>

class MarkupBait {
  public:
    MarkupBait() {
        char dir[] = "/tmp/mkXXXXXX";
        if (::mkdtemp(dir)) dir_ = dir;
        fifo_ = std::make_unique<FifoWatch>(dir_ + "/f");
        text = QStringLiteral("<img src=%1/f>").arg(QString::fromLatin1(dir_));
    }
    ~MarkupBait() {
        fifo_.reset();
        ::unlink((dir_ + "/f").constData());
        ::rmdir(dir_.constData());
    }
    MarkupBait(const MarkupBait&) = delete;
    MarkupBait& operator=(const MarkupBait&) = delete;

    bool Ready() const { return fifo_->Made(); }
    bool Opened() const { return fifo_->Waited(); }
    QString text;

  private:
    QByteArray dir_;
    std::unique_ptr<FifoWatch> fifo_;
};
