// The banned-word filter of received chat: the list's shape and order, and what is cut out of a line.
#include "chat/FiltChat.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

const QString& Word(int entry) {
    return FiltChat::BannedWords().at(entry - 1);
}

TEST(FiltChat, TheListHasItsFifteenEntriesInTheirOrder) {
    const QStringList& w = FiltChat::BannedWords();
    ASSERT_EQ(w.size(), 15);
    const int lengths[15] = {3, 2, 3, 3, 3, 3, 3, 3, 4, 2, 1, 2, 2, 4, 4};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(w[i].size(), lengths[i]) << "entry " << i + 1;
    // Three insults of one pattern that differ in their first character only.
    for (int e : {7, 8}) {
        EXPECT_EQ(Word(e).mid(1), Word(6).mid(1)) << e;
        EXPECT_NE(Word(e).at(0), Word(6).at(0)) << e;
    }
    EXPECT_EQ(Word(10), Word(9).left(2))
        << "the longer insult stands before the two characters it starts with";
    for (int e : {14, 15}) {
        EXPECT_EQ(Word(e), Word(e).toLower());
        EXPECT_EQ(Word(e).toLatin1(), Word(e).toUtf8()) << "plain ASCII";
    }
    EXPECT_EQ(QSet<QString>(w.begin(), w.end()).size(), 15);
}

TEST(FiltChat, EveryOccurrenceIsCutOutOneEntryAfterTheOther) {
    const QString all = FiltChat::BannedWords().join(QString());
    const QString w14 = Word(14), w15 = Word(15);
    const struct {
        const char* what;
        QString in, out;
    } cases[] = {
        {"empty", QString(), QString()},
        {"nothing listed", QStringLiteral("大家好，今天手气不错 ok"),
         QStringLiteral("大家好，今天手气不错 ok")},
        {"only listed words", all + all, QString()},
        {"every occurrence, no mark left", w14 + QStringLiteral(" a ") + w14 + w14 + QStringLiteral("b"),
         QStringLiteral(" a b")},
        {"a word inside a longer one", QStringLiteral("好") + Word(11) + QStringLiteral("丝") + Word(13),
         QStringLiteral("好丝")},
        {"the longer insult goes whole", QStringLiteral("你这") + Word(9) + QStringLiteral("!"),
         QStringLiteral("你这!")},
        {"its first two characters alone", Word(10) + QStringLiteral("蛋"), QStringLiteral("蛋")},
        {"capital letters pass", w14.toUpper() + QLatin1Char(' ') + w15.at(0).toUpper() + w15.mid(1),
         w14.toUpper() + QLatin1Char(' ') + w15.at(0).toUpper() + w15.mid(1)},
        // Cutting one entry can join a later one, which then goes too; an earlier one stays.
        {"a later word joined by the cut", w15.left(2) + w14 + w15.mid(2), QString()},
        {"an earlier word joined by the cut", w14.left(2) + w15 + w14.mid(2), w14},
        {"one pass per entry", w14.left(2) + w14 + w14.mid(2), w14},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FiltChat::FiltChat(c.in), c.out) << c.what;

    // Full-width letters are other characters.
    QString wide;
    for (QChar ch : w14)
        wide += QChar(ch.unicode() - 0x20 + 0xFF00);
    EXPECT_EQ(FiltChat::FiltChat(wide), wide);
    // Each entry alone is cut between any neighbours.
    for (int e = 1; e <= 15; ++e)
        EXPECT_EQ(FiltChat::FiltChat(QStringLiteral("甲") + Word(e) + QStringLiteral("乙")),
                  QStringLiteral("甲乙"))
            << "entry " << e;
}

} // namespace
