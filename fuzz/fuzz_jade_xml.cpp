// The jade-task reader on an arbitrary "jadetask.xml".
#include "platform/ProgramFolder.h"
#include "rewards/Mod_Jadetask.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    // The initialiser runs on the first input only, pointing the program folder at the directory
    // before anything is read.
    static const bool once = [] {
        ProgramFolder::SetOverride(dir.path());
        return true;
    }();
    (void)once;
    {
        // Closed at the end of the block, so the reader finds the complete file.
        QFile f(dir.filePath(QStringLiteral("jadetask.xml")));
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    Mod_Jadetask::ReadJadeTaskXml();
    return 0;
}
