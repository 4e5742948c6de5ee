// The INI reader and writer on an arbitrary file: keys and sections read one by one and at once, a key
// written and read back.
#include "link/classIniFile.h"
#include "platform/Profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One folder serves the whole run; each input overwrites the same file.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    {
        // The block closes the file, so all bytes are on disk before the reader opens it.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    classIniFile ini;
    ini.INIFileName_Let(path);
    const QString sections[] = {QStringLiteral("Phrase1"), QStringLiteral("juNum:1"), QString()};
    for (const QString& s : sections) {
        // Two ways of reading must agree on any file, however malformed; abort makes the fuzzer
        // keep an input where they don't.
        const IniSection whole = ini.GetIniSection(s);
        for (const QString& k : {QStringLiteral("num"), QStringLiteral("1"), QStringLiteral("count( 0 )")})
            if (whole.Get(k) != ini.GetIniKey(s, k)) {
                std::fprintf(stderr, "a section read at once differs from its keys read one by one\n");
                std::abort();
            }
    }
    // Comes after the comparisons, so that those see the input's bytes unchanged.
    ini.WriteIniKey(QStringLiteral("Phrase1"), QStringLiteral("num"), QStringLiteral("7"));
    if (ini.GetIniKey(QStringLiteral("Phrase1"), QStringLiteral("num")) != QStringLiteral("7")) {
        std::fprintf(stderr, "a written key does not read back\n");
        std::abort();
    }
    // The result is not checked; the call only has to survive the input.
    ini.DelIniSec(QStringLiteral("juNum:1"));
    return 0;
}
