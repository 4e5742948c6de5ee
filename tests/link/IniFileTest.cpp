// The INI file class over the profile functions.
#include "link/classIniFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(IniFileTest, ReadWriteDelete) {
    QTemporaryDir dir;
    classIniFile ini;
    ini.INIFileName_Let(dir.filePath(QStringLiteral("vidiosetting.ini")));
    // Only the name is set here and no file exists yet, so the first read must give an empty
    // string and the first write must create the file.
    EXPECT_EQ(ini.GetIniKey(QStringLiteral("vidiosetting"), QStringLiteral("vidiovalue")), QString())
        << "missing file";
    ini.WriteIniKey(QStringLiteral("vidiosetting"), QStringLiteral("vidiovalue"), QStringLiteral("1"));
    EXPECT_EQ(ini.GetIniKey(QStringLiteral("vidiosetting"), QStringLiteral("vidiovalue")),
              QStringLiteral("1"));
    ini.WriteIniKey(QStringLiteral("s"), QStringLiteral("lead"), QStringLiteral("   padded"));
    // Blanks in front of a value do not survive the round trip, so a value that needs them cannot
    // be stored this way.
    EXPECT_EQ(ini.GetIniKey(QStringLiteral("s"), QStringLiteral("lead")), QStringLiteral("padded"));
    ini.WriteIniKey(QStringLiteral("s"), QStringLiteral("long"), QString(1024, QLatin1Char('z')));
    // A read returns at most 1023 characters: of the 1024 written, the last is lost without an
    // error.
    EXPECT_EQ(ini.GetIniKey(QStringLiteral("s"), QStringLiteral("long")), QString(1023, QLatin1Char('z')));
    ini.DelIniKey(QStringLiteral("s"), QStringLiteral("lead"));
    EXPECT_EQ(ini.GetIniKey(QStringLiteral("s"), QStringLiteral("lead")), QString());
    // Deleting a key must leave its neighbours in the section alone; removing the section next
    // takes this key too, but not the other section.
    EXPECT_FALSE(ini.GetIniKey(QStringLiteral("s"), QStringLiteral("long")).isEmpty());
    ini.DelIniSec(QStringLiteral("s"));
    EXPECT_EQ(ini.GetIniKey(QStringLiteral("s"), QStringLiteral("long")), QString());
    EXPECT_EQ(ini.GetIniKey(QStringLiteral("vidiosetting"), QStringLiteral("vidiovalue")),
              QStringLiteral("1"));
}

} // namespace
