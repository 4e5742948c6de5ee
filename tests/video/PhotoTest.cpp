// Photo files: names, collisions, failures.
#include "video/Photo.h"
#include "support/FolderSwap.h"
#include "video/BmpFrame.h"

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

TEST(Photo, NamesAreZeroPaddedSoTwoMomentsNeverShareOne) {
    const struct {
        QDateTime when;
        const char* name;
    } cases[] = {
        {QDateTime(QDate(2013, 5, 3), QTime(9, 5, 7)), "20130503090507"},
        {QDateTime(QDate(2013, 1, 11), QTime(1, 1, 1)), "20130111010101"},
        {QDateTime(QDate(2013, 11, 1), QTime(1, 1, 1)), "20131101010101"},
        {QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)), "20991231235959"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Photo::BaseName(c.when).toStdString(), c.name);
}

TEST(Photo, SavesTheFrameAsItIsAndKeepsEveryPhotoOfOneSecond) {
    QTemporaryDir dir;
    const QString album = dir.filePath("photo"); // created on the first photo
    const QDateTime when(QDate(2013, 5, 3), QTime(9, 5, 7));
    const QByteArray a = BmpFrame::TestPattern(32, 24, 1), b = BmpFrame::TestPattern(32, 24, 2);
    QString pa, pb, pc;
    ASSERT_EQ(Photo::Save(album, when, a, &pa), Photo::Result::Saved);
    ASSERT_EQ(Photo::Save(album, when, b, &pb), Photo::Result::Saved);
    ASSERT_EQ(Photo::Save(album, when, a, &pc), Photo::Result::Saved);
    EXPECT_TRUE(pa.endsWith("/20130503090507.bmp"));
    EXPECT_TRUE(pb.endsWith("/20130503090507_2.bmp"));
    EXPECT_TRUE(pc.endsWith("/20130503090507_3.bmp"));
    EXPECT_EQ(Read(pa), a);
    EXPECT_EQ(Read(pb), b);
    // Nothing but the photos is left in the album (no temporary files).
    EXPECT_EQ(QDir(album).entryList(QDir::Files).size(), 3);
}

TEST(Photo, NoFrameAndUnwritableAlbumsAreReported) {
    QTemporaryDir dir;
    const QDateTime when = QDateTime::currentDateTime();
    EXPECT_EQ(Photo::Save(dir.path(), when, QByteArray()), Photo::Result::NoFrame);
    EXPECT_EQ(Photo::Save(dir.path(), when, QByteArray("BM garbage")), Photo::Result::NoFrame);
    // The album's name is taken by a file: no folder can be made there.
    QFile block(dir.filePath("photo"));
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    EXPECT_EQ(Photo::Save(dir.filePath("photo"), when, BmpFrame::TestPattern(16, 16, 0)),
              Photo::Result::Failed);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files) == QStringList{"photo"});
}

// A dangling link where the photo goes is replaced by the photo; nothing appears where it pointed.
TEST(Photo, ALinkAtThePhotosNameIsNotFollowed) {
    QTemporaryDir album, outside;
    const QDateTime when(QDate(2013, 5, 3), QTime(9, 5, 7));
    const QString name = album.filePath("20130503090507.bmp");
    ASSERT_TRUE(QFile::link(outside.filePath("planted.bmp"), name));
    const QByteArray a = BmpFrame::TestPattern(16, 16, 1);
    QString path;
    ASSERT_EQ(Photo::Save(album.path(), when, a, &path), Photo::Result::Saved);
    EXPECT_EQ(path, name);
    EXPECT_FALSE(QFileInfo(name).isSymLink());
    EXPECT_EQ(Read(name), a);
    EXPECT_FALSE(QFileInfo::exists(outside.filePath("planted.bmp")));
}

// An album that is a link to a folder elsewhere takes no photo: nothing appears where it leads, and its
// mode stays as it was.
TEST(Photo, AnAlbumThatIsALinkTakesNoPhoto) {
    QTemporaryDir home, outside;
    const QString album = home.filePath("photo");
    ASSERT_TRUE(QFile::link(outside.path(), album));
    const auto mode = QFile::permissions(outside.path());
    EXPECT_EQ(Photo::Save(album, QDateTime::currentDateTime(), BmpFrame::TestPattern(16, 16, 0)),
              Photo::Result::Failed);
    EXPECT_TRUE(QDir(outside.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(QFile::permissions(outside.path()), mode);
    EXPECT_TRUE(QFileInfo(album).isSymLink());
}

// photo/ and a link to a folder elsewhere trade places while photos are taken: every photo and staging
// file goes into the album opened for it (wherever it stands by then), none where the link leads.
TEST(Photo, AnAlbumSwappedForALinkMeanwhileWritesNothingWhereTheLinkLeads) {
    QTemporaryDir home, outside;
    const QString album = home.filePath("photo");
    ASSERT_TRUE(QDir().mkdir(album));
    ASSERT_TRUE(QFile::link(outside.path(), home.filePath("swap")));
    const QDateTime when(QDate(2013, 5, 3), QTime(9, 5, 7));
    const QByteArray frame = BmpFrame::TestPattern(8, 8, 1);
    int saved = 0;
    {
        FolderSwap swap(album, home.filePath("swap"));
        for (int i = 0; i < 1000; ++i) {
            swap.Turn();
            saved += Photo::Save(album, when.addSecs(i), frame) == Photo::Result::Saved;
        }
    }
    EXPECT_TRUE(QFileInfo(home.filePath("swap")).isSymLink());
    const QStringList there =
        QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(there.size(), 0) << "first: " << there.value(0).toStdString();
    // What was taken is all in the album, and nothing else is.
    EXPECT_EQ(QDir(album).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), saved);
}

} // namespace
