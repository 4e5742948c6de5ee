// The chat box: composition, whisper, Backspace into the prefix and the 800 ms limit, as key sequences
// against the frames queued; and the toolbar's send button under the same checks.
#include "ChatFixture.h"

namespace {

class ChatInputTest : public ChatFixture {};

// One expected chat frame: its whole text, speaker's prefix included, and whom it is for, 0
// meaning everybody.
struct Line {
    QString text;
    int target; // value 1: the whisper target's seat bit
};

TEST_F(ChatInputTest, KeySequencesAgainstTheFramesQueued) {
    const QString toLi = QStringLiteral("你对小李说: ");
    // One row is a key sequence, the frames it must queue, in order, and what must be left in the
    // box. An empty frame list means that nothing may be sent.
    struct Case {
        const char* what;
        std::function<void(ChatInputTest&)> keys;
        std::vector<Line> frames;
        QString boxAfter;
    } cases[] = {
        {"a public line",
         [](ChatInputTest& t) { t.type(QStringLiteral("明天见")), t.enter(); },
         {{QStringLiteral("老王说道: 明天见"), 0}},
         QString()},
        {"an empty box sends nothing", [](ChatInputTest& t) { t.enter(); }, {}, QString()},
        {"blanks only send nothing",
         [](ChatInputTest& t) { t.type(QStringLiteral("   ")), t.enter(); },
         {},
         QString()},
        {"a whisper",
         [](ChatInputTest& t) { t.click(1), t.type(QStringLiteral("嘘")), t.enter(); },
         {{QStringLiteral("老王对小李说: 嘘"), 8}},
         QString()},
        {"only the prefix sends nothing",
         [](ChatInputTest& t) { t.click(1), t.type(QStringLiteral("  ")), t.enter(); },
         {},
         QString()},
        {"another portrait keeps the words",
         [](ChatInputTest& t) { t.click(1), t.type(QStringLiteral("嘘")), t.click(2); },
         {},
         QStringLiteral("你对阿珍说: 嘘")},
        {"the own portrait and an empty seat change nothing",
         [](ChatInputTest& t) { t.type(QStringLiteral("x")), t.click(0), t.click(3); },
         {},
         QStringLiteral("x")},
        {"Backspace right after the prefix drops the whole prefix",
         [toLi](ChatInputTest& t) {
             t.click(1), t.type(QStringLiteral("嘘"));
             // The prefix is 7 characters long, so the cursor stands between it and the typed
             // word. Backspace there must remove all 7 and leave the word.
             t.form().Chat->setCursorPosition(static_cast<int>(toLi.size()));
             t.backspace();
         },
         {},
         QStringLiteral("嘘")},
        {"Backspace at the very start loses no character typed after it",
         [](ChatInputTest& t) {
             t.click(1), t.type(QStringLiteral("嘘"));
             // With the cursor at 0 there is nothing to delete, so the prefix stays and the next
             // character lands in front of it.
             t.form().Chat->setCursorPosition(0);
             t.backspace(), t.type(QStringLiteral("Z"));
         },
         {},
         QStringLiteral("Z你对小李说: 嘘")},
        {"a prefix in mid-text is no whisper and cuts nothing",
         [toLi](ChatInputTest& t) {
             t.click(1);
             // The whisper is armed by the click, but the box no longer starts with the prefix.
             // The line therefore goes to everybody, target 0, with the prefix left in as plain
             // words.
             t.form().Chat->setText(QStringLiteral("听 ") + toLi + QStringLiteral("说"));
             t.enter();
         },
         {{QStringLiteral("老王说道: 听 你对小李说: 说"), 0}},
         QString()},
    };
    for (const Case& c : cases) {
        // A fresh state for each row, so that neither the time limit nor an armed whisper of the
        // row before can affect it.
        SetUp();
        c.keys(*this);
        const std::vector<Frame> got = sent();
        // Must be an ASSERT: the loop below indexes the expected frames by the position of the
        // received ones.
        ASSERT_EQ(got.size(), c.frames.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i][3], 19) << c.what;
            EXPECT_EQ(got[i][6], 1) << c.what;
            EXPECT_EQ(FrameBuilder::Value(got[i], 0), 0) << c.what;
            // For the whisper row this is 8, the seat bit of relative seat 1 in kBit, not the seat
            // number.
            EXPECT_EQ(FrameBuilder::Value(got[i], 1), c.frames[i].target) << c.what;
            EXPECT_EQ(text(got[i]), c.frames[i].text) << c.what;
            EXPECT_EQ(got[i][217], 0) << "a typed line carries no sender name";
        }
        EXPECT_EQ(form().Chat->text(), c.boxAfter) << c.what;
    }
}

TEST_F(ChatInputTest, WhisperStateAfterEachStep) {
    click(1);
    EXPECT_EQ(WhisperPrefix, QStringLiteral("你对小李说: "));
    EXPECT_EQ(WhisperSeat, 8);
    type(QStringLiteral("  "));
    enter();
    EXPECT_EQ(WhisperPrefix, QStringLiteral("你对小李说: ")) << "a dropped line leaves the whisper armed";
    // Firing the timer by hand lifts the time limit without a wait of 800 ms.
    form().TimerChat.fire();
    // The dropped line also emptied the box, so the prefix is typed out here. It still counts as a
    // whisper because WhisperPrefix was kept.
    type(QStringLiteral("你对小李说: 一"));
    enter();
    EXPECT_TRUE(WhisperPrefix.isEmpty()) << "a whisper covers one line";
    // Sending clears only the prefix and leaves the seat at 8. The empty prefix alone makes the
    // next line public, as its target of 0 shows further down.
    EXPECT_EQ(WhisperSeat, 8);
    form().TimerChat.fire();
    type(QStringLiteral("二"));
    enter();
    const std::vector<Frame> got = sent();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(FrameBuilder::Value(got[1], 1), 0);
    EXPECT_EQ(text(got[1]), QStringLiteral("老王说道: 二"));

    click(2);
    // The cursor is inside the prefix, not behind it. Backspace still drops the prefix as a whole,
    // and unlike sending it resets the seat to 0 too.
    form().Chat->setCursorPosition(3);
    backspace();
    EXPECT_TRUE(WhisperPrefix.isEmpty());
    EXPECT_EQ(WhisperSeat, 0);
    EXPECT_TRUE(form().Chat->text().isEmpty());
}

TEST_F(ChatInputTest, OneLinePer800Milliseconds) {
    type(QStringLiteral("一"));
    enter();
    // This comes before the timer has fired, so the line is neither queued nor kept for later: the
    // box is emptied and a notice goes to the log.
    type(QStringLiteral("二"));
    enter();
    EXPECT_TRUE(form().Chat->text().isEmpty()) << "the early line is lost";
    EXPECT_EQ(log(), QStringList{QStringLiteral("（发送消息太快！）")});
    // Still within the limit, but an empty line is dropped before the limit matters, so the log
    // keeps its single notice.
    enter();
    EXPECT_EQ(log().size(), 1) << "an empty box gives no notice";
    EXPECT_TRUE(form().TimerChat.Enabled());
    form().TimerChat.fire();
    // The timer switches itself off when it fires, and the next line may go out.
    EXPECT_FALSE(form().TimerChat.Enabled());
    type(QStringLiteral("三"));
    enter();
    const std::vector<Frame> got = sent();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(text(got[0]), QStringLiteral("老王说道: 一"));
    EXPECT_EQ(text(got[1]), QStringLiteral("老王说道: 三"));
}

// Before the login nothing is sent; a spectator's Enter sends nothing, but his send button does.
TEST_F(ChatInputTest, NothingBeforeLoginAWatchingEnterSendsNothingAndALongLogIsEmptied) {
    // Index 0 is the send button of the toolbar.
    int16_t send = 0;
    // Without a login both Enter and the button leave the words in the box, so they can still be
    // sent afterwards.
    LoggedIn = 0;
    type(QStringLiteral("早"));
    enter();
    form().AnNiu_Click(send);
    EXPECT_EQ(form().Chat->text(), QStringLiteral("早"));
    LoggedIn = -1;
    // While watching, Enter leaves the line alone, but the button sends the same text and empties
    // the box.
    WatchMode = -1;
    enter();
    EXPECT_EQ(form().Chat->text(), QStringLiteral("早"));
    EXPECT_TRUE(sent().empty());
    form().AnNiu_Click(send);
    const std::vector<Frame> got = sent();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(text(got[0]), QStringLiteral("老王说道: 早"));
    EXPECT_TRUE(form().Chat->text().isEmpty());
    WatchMode = 0;

    // The length of the log is checked when a key is typed. At 100 lines it is kept; with the
    // 101st line in it, the next key empties it completely instead of dropping the oldest line.
    QListWidget* l = Talk::instance().Text1;
    l->clear();
    for (int i = 0; i < 100; ++i)
        l->addItem(QStringLiteral("line"));
    type(QStringLiteral("a"));
    EXPECT_EQ(l->count(), 100);
    l->addItem(QStringLiteral("line"));
    type(QStringLiteral("b"));
    EXPECT_EQ(l->count(), 0);
}

TEST_F(ChatInputTest, ToolbarSendObeysTheChatBoxRules) {
    int16_t send = 0;
    type(QStringLiteral("一"));
    form().AnNiu_Click(send);
    // The second click falls within the limit started by the first, so it is treated like an early
    // Enter: no frame, one notice.
    type(QStringLiteral("二"));
    form().AnNiu_Click(send);
    const std::vector<Frame> got = sent();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(text(got[0]), QStringLiteral("老王说道: 一"));
    EXPECT_EQ(log(), QStringList{QStringLiteral("（发送消息太快！）")});
    form().TimerChat.fire();
    // A whisper sent by the button must get the same text and target as one sent with Enter.
    click(1);
    type(QStringLiteral("嘘"));
    form().AnNiu_Click(send);
    const std::vector<Frame> w = sent();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(text(w[0]), QStringLiteral("老王对小李说: 嘘"));
    EXPECT_EQ(FrameBuilder::Value(w[0], 1), 8);
}

TEST_F(ChatInputTest, LongLinesAreCutTo100CharactersOwnNameIncluded) {
    // The box stops at 100 of the 120 characters. The speaker's prefix adds 6 more, and the whole
    // line is cut to 100 again, which leaves room for 94 of the typed ones.
    type(QString(120, QLatin1Char('x')));
    EXPECT_EQ(form().Chat->text().size(), 100) << "the box takes 100 characters";
    enter();
    const std::vector<Frame> got = sent();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(text(got[0]).size(), 100);
    EXPECT_TRUE(text(got[0]).startsWith(QStringLiteral("老王说道: x")));
}

} // namespace
