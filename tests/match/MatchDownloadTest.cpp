// The configuration download against a loopback HTTP server: only a verified body replaces the copy.
#include "MatchFixture.h"
#include "link/LinkState.h"
#include "link/frmExit.h"
#include "match/Mod_Md5.h"
#include "support/FakeHall.h"
#include "support/FifoWatch.h"
#include "support/FolderSwap.h"
#include "support/HttpTestServer.h"
#include "support/ScriptedServer.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

QString Md5Of(const QByteArray& b) {
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex());
}

class MatchDownloadTest : public MatchTest {
  protected:
    void SetUp() override {
        MatchTest::SetUp();
        ASSERT_TRUE(http.Listen());
        Mod_Match::SetDownloadLimits(64 * 1024, 1500);
    }
    void TearDown() override {
        Mod_Match::CancelDownload();
        Mod_Match::SetDownloadLimits(Mod_Match::kMatchFileMaxBytes, 30000);
    }
    void Announce(const QString& digest, const QString& url) {
        Decode(MF(80).text(16, digest).text(48, url));
    }
    bool Settle() {
        return WaitUntil([] { return !MatchDownloading && !Mod_Match::DownloadRunning(); }, 10000);
    }
    QByteArray Installed() {
        QFile f(QDir(home).filePath(QStringLiteral("match/cfg.xml")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    HttpTestServer http;
};

TEST_F(MatchDownloadTest, AMissingCopyIsFetchedVerifiedAndLoaded) {
    const QByteArray body = ExampleConfig();
    http.Set(QStringLiteral("/m/cfg.xml"), {200, body, 0});
    // The player's list arrives while the download runs; the completion builds it.
    Announce(Md5Of(body), http.Url(QStringLiteral("/m/cfg.xml")));
    EXPECT_EQ(MatchDownloading, -1);
    Decode(MF(82).u8(16, 1).u32(17, 101).u32(21, 1700000000).u32(25, 1800).u16(29, 20));
    Decode(MF(74).u8(16, 1).u32(17, 101).u32(21, 1700000000).u8(25, 2));
    EXPECT_EQ(MatchListArrived, -1);
    EXPECT_EQ(MatchListReady, 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(http.Requests(), 1);
    EXPECT_EQ(MatchOn, -1);
    EXPECT_EQ(MatchConfigLoaded, -1);
    EXPECT_EQ(MatchListReady, -1);
    EXPECT_EQ(AllMatchNum, 1);
    EXPECT_EQ(CurMatch[1].DefIdx, 1);
    EXPECT_EQ(Installed(), body);
    EXPECT_FALSE(QFile::exists(QDir(home).filePath(QStringLiteral("match/.tmp.xml"))));
    // Announced again with the same digest: the local copy serves, nothing is fetched.
    Announce(Md5Of(body).toUpper(), http.Url(QStringLiteral("/m/cfg.xml")));
    EXPECT_EQ(MatchDownloading, 0);
    EXPECT_EQ(MatchOn, -1);
    EXPECT_EQ(http.Requests(), 1);
}

TEST_F(MatchDownloadTest, FailuresKeepTheGoodCopyAndSwitchTheFeatureOff) {
    const QByteArray good = ExampleConfig();
    QByteArray other = good;
    other.replace("Weekend Cup", "Other Cup");
    QByteArray big(70 * 1024, ' ');
    struct Case {
        const char* name;
        HttpTestServer::Route route;
        QString digest; // empty: the digest of the served body
    };
    const Case cases[] = {
        {"digest mismatch", {200, other, 0}, Md5Of(good).replace(0, 1, QStringLiteral("f"))},
        {"404", {404, other, 0}, Md5Of(other)},
        {"500", {500, other, 0}, Md5Of(other)},
        {"oversize", {200, big, 0}, Md5Of(big)},
        {"slow", {200, other, 4000}, Md5Of(other)},
        {"empty", {200, QByteArray(), 0}, Md5Of(other)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(QStringLiteral("match/cfg.xml"), good);
        http.Set(QStringLiteral("/cfg.xml"), c.route);
        MatchOn = MatchListReady = -1;
        Announce(c.digest, http.Url(QStringLiteral("/cfg.xml")));
        ASSERT_EQ(MatchDownloading, -1);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(MatchOn, 0);
        EXPECT_EQ(MatchListReady, 0);
        EXPECT_EQ(Installed(), good);
    }
}

TEST_F(MatchDownloadTest, OnlyHttpAddressesAndPlainNamesAreUsed) {
    http.Set(QStringLiteral("/cfg.xml"), {200, ExampleConfig(), 0});
    for (const char* url : {"ftp://127.0.0.1/cfg.xml", "file:///etc/cfg.xml", "cfg.xml"}) {
        SCOPED_TRACE(url);
        MatchOn = -1;
        testing::internal::CaptureStderr();
        Announce(QStringLiteral("0123456789abcdef0123456789abcdef"), QString::fromLatin1(url));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(MatchDownloading, 0);
        EXPECT_FALSE(Mod_Match::DownloadRunning());
        EXPECT_EQ(MatchOn, 0);
        // A transfer that never starts is said as the failed ones are.
        EXPECT_EQ(err, "match configuration not downloaded: \"not an http or https address of a file\"\n");
    }
    // A name that is not a configuration name is neither fetched nor written.
    Announce(Md5Of(ExampleConfig()), http.Url(QStringLiteral("/x/cfg.ini")));
    EXPECT_FALSE(Mod_Match::DownloadRunning());
    EXPECT_EQ(http.Requests(), 0);
}

// The player confirms leaving while the body travels: nothing is installed and the feature is off.
TEST_F(MatchDownloadTest, ALeaveDuringTheTransferInstallsNothing) {
    HallTitle = QStringLiteral("Orvik山庄");
    FakeHall hall(HallTitle);
    http.Set(QStringLiteral("/cfg.xml"), {200, ExampleConfig(), 300});
    Announce(Md5Of(ExampleConfig()), http.Url(QStringLiteral("/cfg.xml")));
    ASSERT_EQ(MatchDownloading, -1);
    frmExit::instance().pbCloseMe_Click();
    ASSERT_EQ(hall.Restores(), 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(http.Requests(), 1);
    EXPECT_EQ(MatchOn, 0);
    EXPECT_EQ(Installed(), QByteArray("<none>"));
}

// The body is written into a new file of match/: a link standing at the staging name or at the
// configuration's name is replaced, never written through, whether the download succeeds or fails.
TEST_F(MatchDownloadTest, ALinkAtTheStagingOrTheConfigurationNameIsReplacedNotFollowed) {
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("victim.txt"));
    const QByteArray body = ExampleConfig();
    http.Set(QStringLiteral("/cfg.xml"), {200, body, 0});
    http.Set(QStringLiteral("/gone.xml"), {404, QByteArray("not found"), 0});
    for (const char* name : {"match/.tmp.xml", "match/cfg.xml"})
        for (const char* path : {"/gone.xml", "/cfg.xml"}) {
            SCOPED_TRACE(std::string(name) + " " + path);
            QFile::remove(QDir(home).filePath(QStringLiteral("match/cfg.xml")));
            {
                QFile v(victim);
                ASSERT_TRUE(v.open(QIODevice::WriteOnly | QIODevice::Truncate));
                v.write("keep");
            }
            const QString link = QDir(home).filePath(QString::fromLatin1(name));
            QFile::remove(link);
            ASSERT_TRUE(QFile::link(victim, link));
            Announce(Md5Of(body), http.Url(QString::fromLatin1(path)));
            ASSERT_TRUE(Settle());
            QFile v(victim);
            ASSERT_TRUE(v.open(QIODevice::ReadOnly));
            EXPECT_EQ(v.readAll(), QByteArray("keep"));
            const bool good = std::strcmp(path, "/cfg.xml") == 0;
            EXPECT_EQ(MatchOn, good ? -1 : 0);
            if (good) {
                EXPECT_EQ(Installed(), body);
                EXPECT_FALSE(QFileInfo(QDir(home).filePath(QStringLiteral("match/cfg.xml"))).isSymLink());
            }
        }
    EXPECT_TRUE(QDir(QDir(home).filePath(QStringLiteral("match")))
                    .entryList(QStringList{QStringLiteral(".dl-*")}, QDir::Hidden | QDir::Files)
                    .isEmpty())
        << "no staging file is left behind";
}

// A server that drips its body (a byte every 20 ms never trips the time-out without data) is stopped by
// the whole transfer's deadline; a redirect may not leave the announced host. Neither installs anything.
TEST_F(MatchDownloadTest, ADripIsStoppedByTheDeadlineAndARedirectMayNotChangeTheHost) {
    const QByteArray good = ExampleConfig();
    QByteArray other = good;
    other.replace("Weekend Cup", "Other Cup");
    Mod_Match::SetDownloadLimits(64 * 1024, 1500, 1000);
    http.Set(QStringLiteral("/drip.xml"), {200, other, 0, 20});
    http.Set(QStringLiteral("/m/cfg.xml"), {200, other, 0});
    const QByteArray port = QByteArray::number(http.Port());
    // The same server under another host name: a followed redirect would reach it.
    http.Set(QStringLiteral("/away/cfg.xml"),
             {302, QByteArray(), 0, 0, "http://localhost:" + port + "/m/cfg.xml"});
    http.Set(QStringLiteral("/here/cfg.xml"),
             {302, QByteArray(), 0, 0, "http://127.0.0.1:" + port + "/m/cfg.xml"});
    struct Case {
        const char* path;
        int requests;
        bool installs;
    };
    for (const Case& c :
         {Case{"/drip.xml", 1, false}, Case{"/away/cfg.xml", 1, false}, Case{"/here/cfg.xml", 2, true}}) {
        SCOPED_TRACE(c.path);
        WriteFile(QStringLiteral("match/cfg.xml"), good);
        const int before = http.Requests();
        Announce(Md5Of(other), http.Url(QString::fromLatin1(c.path)));
        ASSERT_EQ(MatchDownloading, -1);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(http.Requests() - before, c.requests);
        EXPECT_EQ(MatchOn, c.installs ? -1 : 0);
        EXPECT_EQ(Installed(), c.installs ? other : good);
    }
}

// A configuration of the right digest that the loader refuses (nested far too deep, or naming a long goods
// name in every piece of its fee) switches matches off at once. As the local copy it is removed, so the next
// announcement fetches the file instead of reading it again; as a download it is never installed: the copy
// in place stays.
TEST_F(MatchDownloadTest, ARefusedConfigurationSwitchesMatchesOffAndIsNeverInstalled) {
    Mod_Match::SetDownloadLimits(Mod_Match::kMatchFileMaxBytes, 1500);
    const QByteArray deep =
        "<config>" + QByteArray("<a>").repeated(20000) + QByteArray("</a>").repeated(20000) +
        "<matchinfo n=\"1\"><m1 id=\"1\" mtype=\"1\" ut=\"1\" utl=\"1\"/></matchinfo></config>";
    const QByteArray longName =
        "<config><item n=\"1\"><g1 id=\"9\" na=\"" + QByteArray(16000, 'n') +
        "\" price=\"1\"/></item><matchinfo n=\"1\"><m1 id=\"1\" mtype=\"1\" ut=\"1\" " + "utl=\"1\" ex=\"" +
        QByteArray("9:1;").repeated(8000) + "\"/></matchinfo></config>";
    const QByteArray good = ExampleConfig();
    for (const QByteArray& refused : {deep, longName})
        for (const bool local : {true, false}) {
            SCOPED_TRACE(std::string(local ? "local copy, " : "download, ") + refused.left(20).toStdString());
            http.Set(QStringLiteral("/cfg.xml"), {200, refused, 0});
            WriteFile(QStringLiteral("match/cfg.xml"), local ? refused : good);
            const int before = http.Requests();
            MatchOn = MatchListReady = -1;
            testing::internal::CaptureStderr();
            Announce(Md5Of(refused), http.Url(QStringLiteral("/cfg.xml")));
            ASSERT_TRUE(Settle());
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_NE(err.find("match configuration refused"), std::string::npos) << err;
            EXPECT_EQ(http.Requests() - before, local ? 0 : 1);
            EXPECT_EQ(MatchOn, 0);
            EXPECT_EQ(MatchListReady, 0);
            EXPECT_EQ(AllMatchNum, 0);
            EXPECT_EQ(Installed(), local ? QByteArray("<none>") : good);
            EXPECT_FALSE(QFile::exists(QDir(home).filePath(QStringLiteral("match/.tmp.xml"))));
        }
}

// What stands at the configuration's name and is not a regular file of ours within the cap (a file one byte
// above it, sparse as a 1 GB one would be, or a link to a copy elsewhere) is not read, even when its digest
// is the announced one: the file is downloaded afresh and put in its place.
TEST_F(MatchDownloadTest, WhatIsNoCopyOfOursAtTheNameIsDownloadedAfresh) {
    const QByteArray body = ExampleConfig();
    http.Set(QStringLiteral("/cfg.xml"), {200, body, 0});
    const QString at = QDir(home).filePath(QStringLiteral("match/cfg.xml"));
    QTemporaryDir outside;
    const QString elsewhere = outside.filePath(QStringLiteral("cfg.xml"));
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link to a copy elsewhere" : "a file above the cap");
        QFile::remove(at);
        QString digest;
        if (link) {
            QFile f(elsewhere);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(body);
            f.close();
            ASSERT_TRUE(QFile::link(elsewhere, at));
            digest = Md5Of(body);
        } else {
            QFile f(at);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(Mod_Match::kMatchFileMaxBytes + 1));
            digest = Md5Of(QByteArray(Mod_Match::kMatchFileMaxBytes + 1, '\0'));
        }
        const int before = http.Requests();
        Announce(digest, http.Url(QStringLiteral("/cfg.xml")));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(http.Requests() - before, 1);
        EXPECT_FALSE(QFileInfo(at).isSymLink());
        EXPECT_EQ(MatchOn, link ? -1 : 0) << "the body's digest is the announced one only for the link";
        if (link) {
            EXPECT_EQ(Installed(), body);
        }
    }
    QFile f(elsewhere);
    EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>"), body);
}

// A FIFO at the configuration's name is neither waited on nor read: the digest check fails at once and the
// file is downloaded afresh into its place.
TEST_F(MatchDownloadTest, AFifoAtTheNameIsNotWaitedOnAndTheFileIsDownloadedAfresh) {
    const QByteArray body = ExampleConfig();
    http.Set(QStringLiteral("/cfg.xml"), {200, body, 0});
    FifoWatch fifo(QFile::encodeName(QDir(home).filePath(QStringLiteral("match/cfg.xml"))));
    ASSERT_TRUE(fifo.Made());
    Announce(Md5Of(body), http.Url(QStringLiteral("/cfg.xml")));
    EXPECT_EQ(MatchDownloading, -1);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(fifo.Waited());
    EXPECT_EQ(http.Requests(), 1);
    EXPECT_EQ(MatchOn, -1);
    EXPECT_FALSE(fifo.StillThere());
    EXPECT_EQ(Installed(), body);
}

// Every configuration refused, as the local copy or as a download, says why in one line: a value it cannot
// hold, a list of matches it lacks or that names none, a match of the server's list it does not hold.
TEST_F(MatchDownloadTest, EveryRefusedConfigurationSaysWhyInOneLine) {
    const QByteArray good = ExampleConfig();
    const struct {
        const char* what;
        QByteArray file;
        const char* why;
    } cases[] = {
        {"an id too large", QByteArray(good).replace("id=\"101\"", "id=\"99999999999\""),
         "match configuration refused: m1: id \"99999999999\""},
        {"no matchinfo", QByteArray(good).replace("matchinfo", "matchlist"),
         "match configuration refused: no matchinfo"},
        {"matchinfo without a match", QByteArray(good).replace("<matchinfo n=\"1\">", "<matchinfo n=\"0\">"),
         "match configuration refused: matchinfo: n \"0\""},
        {"a match of its count missing",
         QByteArray(good).replace("<matchinfo n=\"1\">", "<matchinfo n=\"2\">"),
         "match configuration refused: matchinfo: no m2"},
        {"not the list's match", QByteArray(good).replace("id=\"101\"", "id=\"102\""),
         "match configuration refused: it holds no match 101"},
    };
    for (const auto& c : cases)
        for (const bool local : {true, false}) {
            SCOPED_TRACE(std::string(local ? "local copy, " : "download, ") + c.what);
            Mod_Match::initMatchData();
            http.Set(QStringLiteral("/cfg.xml"), {200, c.file, 0});
            WriteFile(QStringLiteral("match/cfg.xml"), local ? c.file : good);
            testing::internal::CaptureStderr();
            Announce(Md5Of(c.file), http.Url(QStringLiteral("/cfg.xml")));
            Decode(MF(82).u8(16, 1).u32(17, 101).u32(21, 1700000000).u32(25, 1800).u16(29, 20));
            Decode(MF(74).u8(16, 1).u32(17, 101).u32(21, 1700000000).u8(25, 2));
            const bool settled = Settle();
            const std::string err = testing::internal::GetCapturedStderr();
            ASSERT_TRUE(settled);
            EXPECT_EQ(MatchOn, 0);
            EXPECT_EQ(err.rfind(c.why, 0), 0u) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
}

// match/ as a link to a folder elsewhere: nothing is read from it, written into it or removed from it,
// whether it holds the announced copy, a copy the loader refuses, or nothing; matches stay off.
TEST_F(MatchDownloadTest, AMatchFolderThatIsALinkIsNeitherReadNorWritten) {
    const QByteArray good = ExampleConfig();
    const QByteArray deep = "<config>" + QByteArray("<a>").repeated(100) + "</config>";
    http.Set(QStringLiteral("/cfg.xml"), {200, good, 0});
    const struct {
        const char* what;
        QByteArray held; // empty: nothing there
        QByteArray announced;
    } cases[] = {
        {"the announced copy", good, good},
        {"a refused copy of the announced digest", deep, deep},
        {"nothing, and a download to make", QByteArray(), good},
    };
    const QString match = QDir(home).filePath(QStringLiteral("match"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir outside;
        const QString held = outside.filePath(QStringLiteral("cfg.xml"));
        if (!c.held.isEmpty()) {
            QFile f(held);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.held);
        }
        ASSERT_TRUE(QFile::setPermissions(outside.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                              QFile::ExeOwner | QFile::ReadOther |
                                                              QFile::ExeOther));
        const auto modeBefore = QFile::permissions(outside.path());
        QDir(match).removeRecursively();
        QFile::remove(match);
        ASSERT_TRUE(QFile::link(outside.path(), match));
        const int before = http.Requests();
        MatchOn = MatchListReady = -1;
        Announce(Md5Of(c.announced), http.Url(QStringLiteral("/cfg.xml")));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(MatchOn, 0);
        EXPECT_EQ(AllMatchNum, 0);
        EXPECT_EQ(http.Requests(), before);
        EXPECT_TRUE(QFileInfo(match).isSymLink());
        EXPECT_EQ(QFile::permissions(outside.path()), modeBefore);
        const QStringList left =
            QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(left, c.held.isEmpty() ? QStringList() : QStringList{QStringLiteral("cfg.xml")});
        if (!c.held.isEmpty()) {
            QFile f(held);
            EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>"), c.held);
        }
        QFile::remove(match);
    }
}

// match/ and a link to a folder elsewhere trade places while configurations are fetched, installed,
// refused for their digest (the staging file removed) and refused by the loader (the copy removed):
// nothing lands where the link leads and nothing there is replaced or removed.
TEST_F(MatchDownloadTest, AMatchFolderSwappedForALinkMeanwhileTouchesNothingWhereTheLinkLeads) {
    QTemporaryDir outside;
    const QStringList planted{QStringLiteral(".tmp.xml"), QStringLiteral("cfg.xml")};
    for (const QString& name : planted) {
        QFile f(outside.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    const QString match = QDir(home).filePath(QStringLiteral("match"));
    const QString swap = QDir(home).filePath(QStringLiteral("swap"));
    ASSERT_TRUE(QFile::link(outside.path(), swap));
    const QByteArray deep = "<config>" + QByteArray("<a>").repeated(100) + "</config>";
    {
        FolderSwap swapper(match, swap);
        for (int i = 0; i < 300; ++i) {
            SCOPED_TRACE(i);
            // A new body every time, so the copy in place never serves.
            QByteArray body = i % 3 == 2 ? deep : ExampleConfig();
            body += "<!-- " + QByteArray::number(i) + " -->";
            http.Set(QStringLiteral("/cfg.xml"), {200, body, 0});
            const QString digest = i % 3 == 1 ? Md5Of(body).replace(0, 1, QStringLiteral("x")) : Md5Of(body);
            swapper.Turn();
            Announce(digest, http.Url(QStringLiteral("/cfg.xml")));
            ASSERT_TRUE(Settle());
        }
    }
    ASSERT_TRUE(QFileInfo(swap).isSymLink());
    const QStringList there =
        QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(there.join(QLatin1Char(' ')).toStdString(), planted.join(QLatin1Char(' ')).toStdString());
    for (const QString& name : planted) {
        QFile f(outside.filePath(name));
        EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>"), QByteArray("keep"))
            << name.toStdString();
    }
}

// match/ moved away while the body travels (a new match/ made in its place): the download installs nothing,
// neither in the folder moved away nor in the new one, and says why.
TEST_F(MatchDownloadTest, AMatchFolderMovedAwayDuringTheTransferInstallsNothing) {
    const QByteArray body = ExampleConfig();
    http.Set(QStringLiteral("/cfg.xml"), {200, body, 0});
    const QString match = QDir(home).filePath(QStringLiteral("match"));
    const QString away = QDir(home).filePath(QStringLiteral("away"));
    testing::internal::CaptureStderr();
    Announce(Md5Of(body), http.Url(QStringLiteral("/cfg.xml")));
    ASSERT_EQ(MatchDownloading, -1);
    // The transfer has only been started: the body arrives once the event loop runs.
    ASSERT_TRUE(QDir(home).rename(QStringLiteral("match"), QStringLiteral("away")));
    ASSERT_TRUE(QDir(home).mkdir(QStringLiteral("match")));
    ASSERT_TRUE(Settle());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(http.Requests(), 1);
    EXPECT_EQ(MatchOn, 0);
    EXPECT_EQ(AllMatchNum, 0);
    for (const QString& folder : {match, away})
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList())
            << folder.toStdString();
    EXPECT_NE(err.find("match configuration not downloaded: \"match/ was moved away meanwhile\""),
              std::string::npos)
        << err;
}

// A match/ that takes no more bytes (a full disk; here the file size limit of the process, which fails the
// writes the same way): the copy in place stays whole, no staging file is left, and the log says why the
// new configuration did not arrive.
TEST_F(MatchDownloadTest, AFullMatchFolderKeepsTheCopyAndSaysWhy) {
    const QByteArray good = ExampleConfig();
    QByteArray body = good;
    body.replace("Weekend Cup", "Other Cup");
    body += "<!--" + QByteArray(32 * 1024, 'x') + "-->";
    http.Set(QStringLiteral("/cfg.xml"), {200, body, 0});
    WriteFile(QStringLiteral("match/cfg.xml"), good);
    MatchOn = MatchListReady = -1;
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    testing::internal::CaptureStderr();
    rlimit small = before;
    small.rlim_cur = 8 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Announce(Md5Of(body), http.Url(QStringLiteral("/cfg.xml")));
    const bool settled = Settle();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(settled);
    EXPECT_EQ(http.Requests(), 1);
    EXPECT_EQ(MatchOn, 0);
    EXPECT_EQ(MatchListReady, 0);
    EXPECT_EQ(Installed(), good);
    EXPECT_EQ(QDir(QDir(home).filePath(QStringLiteral("match")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("cfg.xml")});
    EXPECT_NE(err.find("match configuration not downloaded: \"cannot write"), std::string::npos) << err;
    EXPECT_NE(err.find(std::strerror(EFBIG)), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

} // namespace
