// INI profile functions.
#include "platform/Profile.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ProfileTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("t.ini")); }
    void writeRaw(const QByteArray& b) {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    QByteArray readRaw() {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString get(const QString& s, const QString& k, int size = 1024) {
        return Profile::GetString(s, k, QStringLiteral("<none>"), file(), size);
    }
};

TEST_F(ProfileTest, LookupIgnoresCaseAndTheFirstMatchWins) {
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
    EXPECT_EQ(readRaw(), QByteArray("[a]\r\nb=1\r\n"));
    EXPECT_EQ(get(QStringLiteral("A"), QStringLiteral("B")), QStringLiteral("1"));
}

TEST_F(ProfileTest, WritesReplaceInsertAndDelete) {
    writeRaw("[one]\r\nx=1\r\n\r\n[two]\r\ny=2\r\n");
    Profile::WriteString(QStringLiteral("ONE"), QStringLiteral("X"), QStringLiteral("9"), file());
    Profile::WriteString(QStringLiteral("one"), QStringLiteral("z"), QStringLiteral("3"), file());
    Profile::WriteString(QStringLiteral("three"), QStringLiteral("w"), QStringLiteral("4"), file());
    EXPECT_EQ(readRaw(), QByteArray("[one]\r\nX=9\r\nz=3\r\n\r\n[two]\r\ny=2\r\n[three]\r\nw=4\r\n"));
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
    EXPECT_EQ(get(QStringLiteral("聊天"), QStringLiteral("短语"), 6), QStringLiteral("你好"))
        << "a double-byte character is never split";
    Profile::WriteString(QStringLiteral("s"), QStringLiteral("k"), QString(1024, QLatin1Char('a')), file());
    EXPECT_EQ(get(QStringLiteral("s"), QStringLiteral("k")), QString(1023, QLatin1Char('a')));
}

TEST_F(ProfileTest, UnwritableFolderFailsQuietly) {
    const QString bad = dir.filePath(QStringLiteral("no/such/dir/t.ini"));
    EXPECT_FALSE(Profile::WriteString(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), bad));
    EXPECT_EQ(Profile::GetString(QStringLiteral("a"), QStringLiteral("b"), QString(), bad), QString());
}

} // namespace

namespace {

// A whole section written or read at once gives what the key-by-key functions give.
TEST_F(ProfileTest, SectionsAtOnceMatchKeyByKey) {
    const QByteArray start = "[A]\r\nx=1\r\nk=2\r\n\r\n[B]\r\ny=2\r\n[a]\r\nx=shadowed\r\n";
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
        writeRaw(start);
        EXPECT_TRUE(Profile::WriteSection(section, keys, file()));
        EXPECT_EQ(readRaw(), oneByOne) << section.toStdString();

        const auto all = Profile::GetSection(section, file());
        ASSERT_FALSE(all.empty());
        for (const auto& [k, v] : all)
            EXPECT_EQ(get(section, k), v) << k.toStdString();
    }
    EXPECT_TRUE(Profile::GetSection(QStringLiteral("none"), file()).empty());
}

} // namespace
