// Window messages between programs over local sockets.
#include "platform/WindowLink.h"
#include "support/ScriptedServer.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// These tests drive a message link in which a window listens under a caption and callers reach it
// by that caption or by writing raw records to its local socket. Each test gets its own temporary
// directory, and the environment variable set in SetUp points the link at a path inside it that
// does not exist yet. The tests share nothing but this fixture, so windows must be built inside
// the test body, after SetUp has run.
class WindowLinkTest : public ::testing::Test {
  protected:
    void SetUp() override { qputenv("TESMOR_LINK_DIR", (base.path() + QStringLiteral("/link")).toUtf8()); }
    void TearDown() override { qunsetenv("TESMOR_LINK_DIR"); }
    QTemporaryDir base;
};

TEST_F(WindowLinkTest, FindPostAndSendByCaption) {
    std::vector<uint32_t> got;
    WindowLink::Window w(QStringLiteral("Orvik山庄"), [&](uint32_t m, int32_t wp, int32_t) {
        got.push_back(m);
        return wp + 1;
    });
    ASSERT_TRUE(w.listening());
    EXPECT_TRUE(WindowLink::Find(QStringLiteral("Orvik山庄")));
    EXPECT_FALSE(WindowLink::Find(QStringLiteral("orvik山庄"))) << "captions match exactly";
    EXPECT_FALSE(WindowLink::Find(QStringLiteral("  ")));
    EXPECT_TRUE(WindowLink::Post(QStringLiteral("Orvik山庄"), 0x303));
    // Holds because nothing has waited since the post; the handler's call is only seen once
    // WaitUntil has run.
    EXPECT_TRUE(got.empty()) << "a post does not run the handler at once";
    EXPECT_TRUE(WaitUntil([&] { return got.size() == 1; }, 1000));
    // The reply is the handler's return value: 41 goes in as wp and 41 + 1 = 42 comes back.
    EXPECT_EQ(WindowLink::Send(QStringLiteral("Orvik山庄"), 0x112, 41, 0), std::optional<int32_t>(42));
    EXPECT_FALSE(WindowLink::Post(QStringLiteral("nobody"), 0x16));
    EXPECT_FALSE(WindowLink::Send(QStringLiteral("nobody"), 0x16).has_value());
}

TEST_F(WindowLinkTest, SocketRecordsReachTheWindowAndTheDirectoryIsPrivate) {
    std::vector<uint32_t> got;
    WindowLink::Window w(QStringLiteral("hall"), [&](uint32_t m, int32_t, int32_t) {
        got.push_back(m);
        return 7;
    });
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(WindowLink::Directory()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A client in another process speaks the same records.
    QLocalSocket s;
    s.connectToServer(WindowLink::SocketPath(QStringLiteral("hall")));
    ASSERT_TRUE(s.waitForConnected(1000));
    // A record is 16 bytes with little-endian fields: 1 at offset 0, the message number at offset
    // 4, and here zeros in the last eight.
    QByteArray rec(16, '\0');
    qToLittleEndian<uint32_t>(1, rec.data());
    qToLittleEndian<uint32_t>(0x465, rec.data() + 4);
    s.write(rec);
    s.flush();
    // A stream socket may deliver a reply in pieces, so wait for all four bytes before decoding
    // them.
    ASSERT_TRUE(WaitUntil([&] { return s.bytesAvailable() >= 4; }, 2000));
    EXPECT_EQ(qFromLittleEndian<int32_t>(s.read(4).constData()), 7);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], 0x465u);
}

TEST_F(WindowLinkTest, ALiveCaptionIsNotTakenAndAStaleOneIs) {
    auto first = std::make_unique<WindowLink::Window>(QStringLiteral("t"),
                                                      [](uint32_t, int32_t, int32_t) { return 1; });
    WindowLink::Window second(QStringLiteral("t"), [](uint32_t, int32_t, int32_t) { return 2; });
    EXPECT_TRUE(first->listening());
    EXPECT_FALSE(second.listening());
    first.reset();
    // A socket file left behind without a listener.
    QFile stale(WindowLink::SocketPath(QStringLiteral("u")));
    // Opening for write does not create parent folders, so this relies on the windows above having
    // made the directory.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    WindowLink::Window third(QStringLiteral("u"), [](uint32_t, int32_t, int32_t) { return 3; });
    EXPECT_TRUE(third.listening());
    // The caption is the one this window failed to get at construction; it is free now that first
    // is destroyed.
    EXPECT_TRUE(second.setCaption(QStringLiteral("t")));
}

TEST_F(WindowLinkTest, ALinkAtTheDirectoryIsRefusedAndWhatItLeadsToKeepsItsMode) {
    const QString outside = base.path() + QStringLiteral("/outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    const QByteArray out = QFile::encodeName(outside);
    // Set explicitly so the umask has no say, and different from 0700 so that tightening the mode
    // through the link would show.
    ASSERT_EQ(::chmod(out.constData(), 0755), 0);
    // Must come before the window is built, since symlink fails if the path already exists.
    ASSERT_EQ(::symlink(out.constData(), QFile::encodeName(WindowLink::Directory()).constData()), 0);

    WindowLink::Window w(QStringLiteral("hall"), [](uint32_t, int32_t, int32_t) { return 0; });
    EXPECT_FALSE(w.listening());
    EXPECT_FALSE(WindowLink::Send(QStringLiteral("hall"), 0x16).has_value());
    struct stat st {};
    ASSERT_EQ(::stat(out.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u) << "the folder behind the link keeps its mode";
    // QDir::System makes the listing include sockets, which would otherwise be left out.
    EXPECT_TRUE(QDir(outside).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).isEmpty());
}

} // namespace
