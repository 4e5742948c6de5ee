// The hand-record reader on an arbitrary "info.qv": hands 1 and 2 loaded into the score sheet.
#include "FuzzClient.h"

#include "claims/HandRecord.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzClient::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        QFile f(HandRecordPath());
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    LoadScoreRecord(1);
    LoadScoreRecord(2);
    return 0;
}
