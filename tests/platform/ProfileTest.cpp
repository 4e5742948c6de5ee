// INI profile functions.
#include "platform/Profile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// googletest builds a new fixture for each test, so each starts with an empty folder of its own,
// and t.ini does not exist until something writes it.
class ProfileTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("t.ini")); }
    // Replaces the whole file with exactly these bytes. The QFile closes on return, so Profile
    // finds them on disk.
    void writeRaw(const QByteArray& b) {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    // A file that cannot be opened reads as no bytes, just like an empty one.
    QByteArray readRaw() {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString get(const QString& s, const QString& k, int size = 1024) {
        return Profile::GetString(s, k, QStringLiteral("<none>"), file(), size);
    }
};

TEST_F(ProfileTest, LookupIgnoresCaseAndTheFirstMatchWins) {
    // Covers spaces around the key and the value, a repeated key, a repeated section and a last
    // line that ends in a bare line feed.
    writeRaw("; comment\r\n[Main]\r\nName = first \r\nname=second\r\n[main]\r\nname=third\r\nQ=\"quoted\"\n");
    EXPECT_EQ(get(QStringLiteral("MAIN"), QStringLiteral("NAME")), QStringLiteral("first"));
    EXPECT_EQ(get(QStringLiteral("main"), QStringLiteral("q")), QStringLiteral("<none>"))
        << "keys of a later section of the same name are not seen";
    EXPECT_EQ(get(QStringLiteral("Main"), QStringLiteral("missing")), QStringLiteral("<none>"));
    EXPECT_EQ(get(QStringLiteral("Other"), QStringLiteral("name")), QStringLiteral("<none>"));
}

TEST_F(ProfileTest, MissingFileGivesTheDefaultAndTheFirstWriteCreatesIt) {
    EXPECT_EQ(get(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("<none>"));
    EXPECT_TRUE(Profile::WriteString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("1"), file()));
    // The new section and key keep the caller's spelling, and lines end in CR LF.
    EXPECT_EQ(readRaw(), QByteArray("[a]\r\nb=1\r\n"));
    EXPECT_EQ(get(QStringLiteral("A"), QStringLiteral("B")), QStringLiteral("1"));
}

TEST_F(ProfileTest, WritesReplaceInsertAndDelete) {
    writeRaw("[one]\r\nx=1\r\n\r\n[two]\r\ny=2\r\n");
    // The match ignores case, but the line is rewritten with the caller's key: x=1 becomes X=9,
    // while the header stays [one].
    Profile::WriteString(QStringLiteral("ONE"), QStringLiteral("X"), QStringLiteral("9"), file());
    // A new key goes after the section's last key and before the blank line; a new section, as in
    // the next call, goes to the end of the file.
    Profile::WriteString(QStringLiteral("one"), QStringLiteral("z"), QStringLiteral("3"), file());
    Profile::WriteString(QStringLiteral("three"), QStringLiteral("w"), QStringLiteral("4"), file());
    EXPECT_EQ(readRaw(), QByteArray("[one]\r\nX=9\r\nz=3\r\n\r\n[two]\r\ny=2\r\n[three]\r\nw=4\r\n"));
    // No value deletes the key alone; no key, as with TWO below, deletes the whole section.
    Profile::WriteString(QStringLiteral("one"), QStringLiteral("x"), std::nullopt, file());
    EXPECT_EQ(get(QStringLiteral("one"), QStringLiteral("x")), QStringLiteral("<none>"));
    EXPECT_EQ(get(QStringLiteral("one"), QStringLiteral("z")), QStringLiteral("3"));
    Profile::WriteString(QStringLiteral("TWO"), std::nullopt, std::nullopt, file());
    EXPECT_EQ(get(QStringLiteral("two"), QStringLiteral("y")), QStringLiteral("<none>"));
    EXPECT_EQ(get(QStringLiteral("three"), QStringLiteral("w")), QStringLiteral("4"));
}

TEST_F(ProfileTest, TextIsCodePage936AndLongValuesAreCut) {
    Profile::WriteString(QStringLiteral("聊天"), QStringLiteral("短语"), QStringLiteral("你好吗"), file());
    QStringEncoder enc("GBK");
    EXPECT_TRUE(readRaw().contains(QByteArray(enc.encode(QStringLiteral("短语=你好吗")))));
    EXPECT_EQ(get(QStringLiteral("聊天"), QStringLiteral("短语")), QStringLiteral("你好吗"));
    // Size 6 leaves 5 bytes. The first two characters take 4, and the third would need bytes 5 and
    // 6, so it is dropped whole.
    EXPECT_EQ(get(QStringLiteral("聊天"), QStringLiteral("短语"), 6), QStringLiteral("你好"))
        << "a double-byte character is never split";
    Profile::WriteString(QStringLiteral("s"), QStringLiteral("k"), QString(1024, QLatin1Char('a')), file());
    // 1024 letters are stored, but the default size of 1024 returns 1023.
    EXPECT_EQ(get(QStringLiteral("s"), QStringLiteral("k")), QString(1023, QLatin1Char('a')));
}

// Something other than a regular file within the cap at the name (a FIFO, a link to a device, a larger
// file) reads as missing without waiting on it, and every write refuses it and leaves it as it was.
TEST_F(ProfileTest, SpecialFilesAreNeitherWaitedOnNorWrittenThrough) {
    const QByteArray name = QFile::encodeName(file());
    QByteArray large = "[a]\r\nb=1\r\n";
    // The text so far is 10 bytes, so the filler is cap - 10 + 1 and the total is cap + 1. The
    // file does hold b=1, so only its size can make the key read as missing.
    large += QByteArray(static_cast<qsizetype>(Profile::kMaxFileBytes) - large.size() + 1, ';');
    const struct {
        const char* what;
        std::function<void()> make;
        std::function<bool()> asItWas;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); },
         [&] {
             // lstat looks at the name without opening it, so this check cannot itself wait on the
             // FIFO.
             struct stat st {};
             return ::lstat(name.constData(), &st) == 0 && S_ISFIFO(st.st_mode);
         }},
        {"a link to /dev/zero", [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), file())); },
         [&] { return QFileInfo(file()).symLinkTarget() == QStringLiteral("/dev/zero"); }},
        {"a file one byte above the cap", [&] { writeRaw(large); }, [&] { return readRaw() == large; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the link and not what it points at. On the first pass there is nothing to
        // remove, and the result is ignored.
        QFile::remove(file());
        c.make();
        // On a thread of their own, so that a call that waits fails the test instead of hanging it.
        auto calls = std::async(std::launch::async, [this] {
            const QString s = QStringLiteral("a");
            const QString k = QStringLiteral("b");
            return std::vector<bool>{
                get(s, k) == QStringLiteral("<none>"),
                Profile::GetSection(s, file()).empty(),
                !Profile::WriteString(s, k, QStringLiteral("2"), file()),
                !Profile::WriteString(s, k, std::nullopt, file()),
                !Profile::WriteString(s, std::nullopt, std::nullopt, file()),
                !Profile::WriteSection(s, {{k, QStringLiteral("2")}}, file()),
            };
        });
        bool waited = false;
        // At most 40 waits of 500 ms, so about 20 s before the test gives up.
        for (int i = 0; i < 40 && calls.wait_for(std::chrono::milliseconds(500)) != std::future_status::ready;
             ++i) {
            // A reader waiting on the FIFO is let go with an end of file.
            waited = true;
            // O_NONBLOCK makes this open fail at once when no reader has the FIFO open. Without
            // O_TRUNC it also leaves the large file's bytes alone.
            const int w = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (w >= 0) ::close(w);
        }
        ASSERT_EQ(calls.wait_for(std::chrono::seconds(0)), std::future_status::ready);
        // Even right answers do not count if a call had to be let go first.
        EXPECT_FALSE(waited);
        // Each of the six entries is phrased so that true is the expected outcome, the refused
        // writes by negation.
        EXPECT_EQ(calls.get(), std::vector<bool>(6, true));
        EXPECT_TRUE(c.asItWas());
    }
}

TEST_F(ProfileTest, UnwritableFolderFailsQuietly) {
    // The folders are missing, and a write must report failure instead of creating them.
    const QString bad = dir.filePath(QStringLiteral("no/such/dir/t.ini"));
    EXPECT_FALSE(Profile::WriteString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), bad));
    EXPECT_EQ(Profile::GetString(QStringLiteral("a"), QStringLiteral("b"), QString(), bad), QString());
}

} // namespace

namespace {

// A whole section written or read at once gives what the key-by-key functions give.
TEST_F(ProfileTest, SectionsAtOnceMatchKeyByKey) {
    // [A] and [a] are the same section to a lookup, and the first one counts: writes to "a" must
    // change [A] and leave the shadowed x alone. "C" is not there and has to be created.
    const QByteArray start = "[A]\r\nx=1\r\nk=2\r\n\r\n[B]\r\ny=2\r\n[a]\r\nx=shadowed\r\n";
    // The list repeats keys, also in another case, so a write of the whole section must let later
    // entries replace earlier ones: z takes "q", then again, then upper.
    const std::vector<std::pair<QString, QString>> keys = {
        {QStringLiteral("X"), QStringLiteral("new")},      {QStringLiteral("z"), QStringLiteral("\"q\"")},
        {QStringLiteral("z"), QStringLiteral("again")},    {QStringLiteral("中"), QStringLiteral("文")},
        {QStringLiteral("Z"), QStringLiteral("upper")},    {QStringLiteral("中"), QStringLiteral("again")},
        {QString(QChar(0x212A)), QStringLiteral("kelvin")}}; // the Kelvin sign folds to k
    for (const QString& section : {QStringLiteral("a"), QStringLiteral("C")}) {
        writeRaw(start);
        for (const auto& [k, v] : keys)
            Profile::WriteString(section, k, v, file());
        const QByteArray oneByOne = readRaw();
        // Both ways must start from the same bytes for the results to be comparable.
        writeRaw(start);
        EXPECT_TRUE(Profile::WriteSection(section, keys, file()));
        // Comparing raw bytes also covers the order of the lines, the spelling of the keys and the
        // blank lines.
        EXPECT_EQ(readRaw(), oneByOne) << section.toStdString();

        const auto all = Profile::GetSection(section, file());
        // An empty result would let the loop below pass without checking anything.
        ASSERT_FALSE(all.empty());
        for (const auto& [k, v] : all)
            EXPECT_EQ(get(section, k), v) << k.toStdString();
    }
    EXPECT_TRUE(Profile::GetSection(QStringLiteral("none"), file()).empty());
}

} // namespace
