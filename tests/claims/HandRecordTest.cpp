/*
 * Checks that a hand's score sheet survives the trip through the record file. Lines go from the
 * Score lists, and names from ScoreIcons, through SaveScoreRecord into a section chosen by hand
 * number, and LoadScoreRecord puts them back into the Score widgets. The sheet is one shared
 * instance, so tests that compare a reloaded list change or destroy it between save and load;
 * otherwise the old widgets could pass for loaded data.
 */
#include "SettleFixture.h"

#include "claims/HandRecord.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using HandRecord = SettleFixture;

// Replaces the whole list, so an empty argument wipes it before a load.
void fill(int list, const QStringList& l) {
    QListWidget* w = Score::instance().State[list];
    w->clear();
    w->addItems(l);
}

QByteArray fileText() {
    QFile f(HandRecordPath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

TEST_F(HandRecord, ServerTextComesBackExactlyAndCannotBreakTheFile) {
    // Each line holds something that an ini-style file could read as syntax: separators, a line
    // break followed by a header and a key, a comment mark or quotes. The third has a literal
    // backslash and n, which must not come back as a line break.
    const QStringList hostile{
        QStringLiteral("a=b;c"),          QStringLiteral("line\r\n[juNum:9]\r\nname( 0 )=evil"),
        QStringLiteral("back\\slash\\n"), QStringLiteral(";comment"),
        QStringLiteral("[juNum:1]"),      QStringLiteral("最终分：-256000金币"),
        QStringLiteral("\"quoted\""),     QStringLiteral("'x'"),
    };
    fill(0, hostile);
    fill(5, {QStringLiteral("x\ny")});
    ScoreIcons[0].name = QStringLiteral("张=三\n[juNum:2]");
    ScoreIcons[0].PicIndex = QStringLiteral("3");
    SetListForeColor(Score::instance().State[0], 0x00FF00);
    SaveScoreRecord(1);

    // Only the one section exists: no text started a line of its own.
    const QList<QByteArray> rows = fileText().split('\n');
    int sections = 0, nameKeys = 0;
    for (const QByteArray& r : rows) {
        if (r.startsWith('[')) ++sections;
        if (r.startsWith("name( 0 )=")) ++nameKeys;
    }
    EXPECT_EQ(sections, 1);
    EXPECT_EQ(nameKeys, 1);

    // With the sheet destroyed, everything compared below must come from the file.
    Score::destroyInstance();
    LoadScoreRecord(1);
    EXPECT_EQ(lines(0), hostile);
    EXPECT_EQ(lines(5), QStringList{QStringLiteral("x\ny")});
    EXPECT_EQ(Score::instance().ID[0]->text(), QStringLiteral("张=三\n[juNum:2]"));
    EXPECT_EQ(ListForeColor(Score::instance().State[0]), 0x00FF00);
    EXPECT_EQ(Score::instance().ID[0]->property("ForeColor").toInt(), 255);
    EXPECT_TRUE(lines(1).isEmpty()); // saved with count 0
}

TEST_F(HandRecord, BlanksAtLineEndsAreNotKept) {
    fill(2, {QStringLiteral(" 庄家   ×2"), QStringLiteral("    "), QString()});
    SaveScoreRecord(3);
    fill(2, {});
    LoadScoreRecord(3);
    // Outer blanks go and inner ones stay. A line with nothing left comes back as a single space,
    // so the list still has its three rows.
    EXPECT_EQ(lines(2), (QStringList{"庄家   ×2", " ", " "}));
}

TEST_F(HandRecord, LoadingFitsTheListsToTheSavedCounts) {
    fill(0, {"a", "b"});
    fill(1, {"c", "d", "e"});
    SaveScoreRecord(2);
    fill(0, {"1", "2", "3", "4", "5"});
    fill(1, {"x"});
    LoadScoreRecord(2);
    EXPECT_EQ(lines(0), (QStringList{"a", "b"}));
    EXPECT_EQ(lines(1), (QStringList{"c", "d", "e"}));

    // Saving the hand again with fewer lines: only the second save's lines come back.
    fill(1, {"only"});
    // The first save stored three lines for this list under the same hand, so the count has to be
    // replaced along with the text.
    SaveScoreRecord(2);
    fill(1, {"q", "r", "s", "t"});
    LoadScoreRecord(2);
    EXPECT_EQ(lines(1), QStringList{"only"});
}

TEST_F(HandRecord, HandZeroAndMissingHands) {
    fill(0, {"keep"});
    Score::instance().ID[0]->setText(QStringLiteral("名字"));
    // Hand 0 changes nothing, not even the name, unlike the missing hand below.
    LoadScoreRecord(0);
    EXPECT_EQ(lines(0), QStringList{"keep"});
    EXPECT_EQ(Score::instance().ID[0]->text(), QStringLiteral("名字"));

    // No such section: names cleared, colours reset, lists untouched.
    LoadScoreRecord(7);
    EXPECT_EQ(Score::instance().ID[0]->text(), QString());
    EXPECT_EQ(lines(0), QStringList{"keep"});
    EXPECT_EQ(ListForeColor(Score::instance().State[0]), 0);
}

TEST_F(HandRecord, HistoryRowOpensItsHandsSheet) {
    fill(0, {"hand one"});
    SaveScoreRecord(1);
    fill(0, {"hand two"});
    SaveScoreRecord(2);
    // Row 0 stands for hand 1. Hand two is still on the sheet, so "hand one" can only come from
    // the record.
    Hero::instance().RowDoubleClicked(0);
    EXPECT_EQ(lines(0), QStringList{"hand one"});
    EXPECT_FALSE(Score::instance().isHidden());
}

// A link at "info.qv" is replaced by the record; the file it points at is never written.
TEST_F(HandRecord, ALinkAtTheRecordIsReplacedNotFollowed) {
    QTemporaryDir outside;
    const QString kept = outside.filePath("kept.txt");
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("outside");
    }
    for (const QString& to : {kept, outside.filePath("missing")}) {
        // QFile::link does not overwrite an existing file, so the record of the previous pass has
        // to go first.
        QFile::remove(HandRecordPath());
        ASSERT_TRUE(QFile::link(to, HandRecordPath()));
        fill(0, {"hand"});
        SaveScoreRecord(1);
        EXPECT_FALSE(QFileInfo(HandRecordPath()).isSymLink()) << to.toStdString();
        fill(0, {});
        LoadScoreRecord(1);
        EXPECT_EQ(lines(0), QStringList{"hand"}) << to.toStdString();
        // Writing through the dangling link would have created this file.
        EXPECT_FALSE(QFileInfo::exists(outside.filePath("missing")));
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("outside"));
    }
}

TEST_F(HandRecord, EscapeRoundTrips) {
    // A backslash followed by r must stay two characters, and a value ending in a lone backslash
    // must not lose it.
    for (const QString& s : {QStringLiteral(""), QStringLiteral("\\"), QStringLiteral("\\r"),
                             QStringLiteral("\r\n\\\n"), QStringLiteral("a\\")})
        EXPECT_EQ(UnescapeRecordValue(EscapeRecordValue(s)), s);
    EXPECT_FALSE(EscapeRecordValue(QStringLiteral("a\r\nb")).contains(QLatin1Char('\n')));
}

} // namespace
