// Whole-file writes: a link at the name is replaced, never written through; failures change nothing.
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& b) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

TEST(SafeFile, ALinkAtTheNameIsReplacedAndWhatItPointsAtStays) {
    QTemporaryDir folder, outside;
    const QString target = outside.filePath("secret");
    Put(target, "outside text");
    const struct {
        const char* name;
        QString pointsAt;
    } cases[] = {
        {"to a file", target},
        {"dangling", outside.filePath("missing")},
        {"to a folder", outside.path()},
    };
    for (const auto& c : cases) {
        const QString name = folder.filePath("t.ini");
        QFile::remove(name);
        ASSERT_TRUE(QFile::link(c.pointsAt, name)) << c.name;
        EXPECT_TRUE(SafeFile::Replace(name, "[a]\r\nb=1\r\n")) << c.name;
        EXPECT_FALSE(QFileInfo(name).isSymLink()) << c.name;
        EXPECT_EQ(Read(name), QByteArray("[a]\r\nb=1\r\n")) << c.name;
        EXPECT_EQ(Read(target), QByteArray("outside text")) << c.name;
        EXPECT_FALSE(QFileInfo::exists(outside.filePath("missing"))) << c.name;
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"secret"})
            << c.name;
    }
    // Only the file is left behind: no fresh name stays in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"t.ini"});
}

TEST(SafeFile, KeepsTheModeOfAFileAndRefusesWhatCannotBeWritten) {
    QTemporaryDir folder;
    const QString name = folder.filePath("info.qv");
    Put(name, "old");
    ASSERT_TRUE(QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(SafeFile::Replace(name, "new"));
    EXPECT_EQ(Read(name), QByteArray("new"));
    EXPECT_EQ(QFile::permissions(name),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);

    // A folder at the name, or no folder for it: nothing is written and nothing is left.
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    EXPECT_FALSE(SafeFile::Replace(folder.filePath("sub"), "x"));
    EXPECT_TRUE(QFileInfo(folder.filePath("sub")).isDir());
    EXPECT_FALSE(SafeFile::Replace(folder.filePath("none/t.ini"), "x"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"info.qv", "sub"}));
}

} // namespace
