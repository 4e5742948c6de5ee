// libFuzzer target: every input is written as a match configuration file and loaded (Qt Core and Xml are
// enough, no display).
#include "match/Mod_Match.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_match_config";
    static char* argv[] = {name, nullptr};
    // Never destroyed, like the other targets' application: nothing of Qt runs in the exit handlers.
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cfg.xml"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    f.close();
    if (Mod_Match::LoadMatchFile(path)) {
        // What the loader accepted must hold together: counts equal the last index.
        if (AllMatchNum != AllMatch.size() - 1 || MatchGoodsNum != MatchGoods.size() - 1) __builtin_trap();
    }
    return 0;
}
