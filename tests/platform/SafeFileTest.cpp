// Whole-file writes: a link at the name is replaced, never written through; failures change nothing.
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A folder of our own: made when missing, closed to others; a link to a folder (whatever it leads to
// stays as it was), a file, or another user's folder is refused.
TEST(SafeFile, OwnFolderRefusesLinksAndOtherUsersFolders) {
    QTemporaryDir home, outside;
    ASSERT_TRUE(QFile::setPermissions(outside.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                          QFile::ReadOther | QFile::ExeOther));
    const auto outsideMode = QFile::permissions(outside.path());
    const QString open = home.filePath("open");
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_TRUE(QFile::setPermissions(open, QFile::permissions(open) | QFile::WriteOther));
    ASSERT_TRUE(QFile::link(outside.path(), home.filePath("link")));
    Put(home.filePath("file"), "x");
    const struct {
        const char* name;
        bool own;
    } cases[] = {
        {"missing/deeper", true},
        {"open", true},
        {"link", false},
        {"file", false},
    };
    for (const auto& c : cases) {
        const QString path = home.filePath(c.name);
        EXPECT_EQ(SafeFile::OwnFolder(path), c.own) << c.name;
        struct stat st {};
        if (c.own) {
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << c.name;
            EXPECT_EQ(st.st_mode & 07777, 0700u) << c.name;
        }
    }
    EXPECT_TRUE(QFileInfo(home.filePath("link")).isSymLink());
    EXPECT_EQ(QFile::permissions(outside.path()), outsideMode);
    // Another user's folder, where this user may hand one over (as root).
    const QString theirs = home.filePath("theirs");
    ASSERT_TRUE(QDir().mkdir(theirs));
    if (::chown(QFile::encodeName(theirs).constData(), 65534, 65534) == 0) {
        EXPECT_FALSE(SafeFile::OwnFolder(theirs));
    }
}

// A folder opened once keeps every name operation inside it, though its name has been taken by a link to
// a folder elsewhere since: files are made, replaced, renamed and removed in the folder that was opened
// (now under another name), nothing where the link leads, and the folder knows it no longer stands there.
TEST(SafeFile, AnOpenFolderWorksInTheFolderOpenedWhateverStandsAtItsNameSince) {
    QTemporaryDir home, outside;
    for (const char* name : {"a.xml", "b.xml", "old.xml"})
        Put(outside.filePath(name), "keep");
    const QString path = home.filePath("match");
    SafeFile::Folder folder = SafeFile::Folder::Own(path);
    ASSERT_TRUE(folder.IsOpen());
    EXPECT_TRUE(folder.StillAtPath());
    Put(QDir(path).filePath("old.xml"), "ours");
    ASSERT_EQ(
        ::rename(QFile::encodeName(path).constData(), QFile::encodeName(home.filePath("moved")).constData()),
        0);
    ASSERT_TRUE(QFile::link(outside.path(), path));
    EXPECT_FALSE(folder.StillAtPath());
    EXPECT_FALSE(SafeFile::Folder::Own(path).IsOpen()) << "the link itself is no folder of ours";

    EXPECT_TRUE(folder.Replace("a.xml", "new"));
    QString fresh;
    const int fd = folder.CreateFresh(".dl-", 0600, &fresh);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(folder.Rename(fresh, "b.xml"));
    EXPECT_TRUE(folder.Remove("old.xml"));
    EXPECT_TRUE(folder.Exists("a.xml"));
    QByteArray got;
    EXPECT_EQ(folder.Read("a.xml", 16, &got), SafeFile::Found::File);
    EXPECT_EQ(got, QByteArray("new"));
    // A name that would leave the folder is refused.
    EXPECT_FALSE(folder.Replace("../escape.xml", "x"));
    EXPECT_FALSE(folder.Remove(".."));

    EXPECT_EQ(QDir(home.filePath("moved")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"a.xml", "b.xml"}));
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"a.xml", "b.xml", "old.xml"}));
    for (const char* name : {"a.xml", "b.xml", "old.xml"})
        EXPECT_EQ(Read(outside.filePath(name)), QByteArray("keep")) << name;
    EXPECT_FALSE(QFileInfo::exists(home.filePath("escape.xml")));
}

} // namespace
