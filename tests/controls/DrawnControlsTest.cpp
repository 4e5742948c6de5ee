// The image button's states, the picture with text, the ticker's ring and timing (ticks driven by hand)
// and the frame-sheet animation.
#include "controls/APNG.h"
#include "controls/iPic.h"
#include "controls/inode_pic.h"
#include "controls/moveWord.h"
#include "platform/PictureStore.h"
#include "platform/Timer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QPixmap Solid(int w, int h, QColor c) {
    QPixmap p(w, h);
    p.fill(c);
    return p;
}

// A picture whose left half is white (see-through on the button) and right half the colour.
QPixmap HalfWhite(int w, int h, QColor c) {
    QPixmap p(w, h);
    p.fill(Qt::white);
    // The temporary painter ends with this statement, so the pixmap is no longer being painted on
    // when it is returned. Using w - w / 2 covers odd widths: 5 gives 2 white columns and 3
    // coloured ones.
    QPainter(&p).fillRect(w / 2, 0, w - w / 2, h, c);
    return p;
}

// Columns holding at least one pixel of the colour.
std::pair<int, int> ColumnsOf(const QImage& img, QRgb colour) {
    // Without a match the result stays {width, -1}. Callers therefore test for second >= 0 or hi
    // >= lo before they trust the range.
    int lo = img.width(), hi = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu)) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, hi};
}

// Columns where two pictures differ.
std::pair<int, int> Differing(const QImage& a, const QImage& b) {
    // The loops run over the size of a, so b must be at least as large. Equal pictures give
    // {width, -1}.
    int lo = a.width(), hi = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, hi};
}

void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    // As in real Qt events, a move names no button, and a release names its button but no longer
    // lists it as held. Moves are therefore always sent as plain hovering, whatever b is.
    QMouseEvent e(
        type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : b,
        type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(b),
        Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The fixture supplies the shown parent window and hand-driven timers. Each test builds its own
// controls on the stack, so they are gone before the host is.
class Controls : public ::testing::Test {
  protected:
    void SetUp() override {
        Timer::SetManual(true);
        host.resize(800, 200);
        host.show();
    }
    QWidget host;
};

// ---- image button

struct ButtonEvents {
    // Event names are kept in order of arrival, so a test can check the sequence as well as the
    // count. The connected lambdas hold this object's address, so it must not be copied or moved
    // while the button is in use.
    std::vector<std::string> seen;
    void watch(inode_pic* b) {
        QObject::connect(b, &inode_pic::MouseDown,
                         [this](int16_t, int16_t, float, float) { seen.push_back("down"); });
        QObject::connect(b, &inode_pic::MouseMove,
                         [this](int16_t, int16_t, float, float) { seen.push_back("move"); });
        QObject::connect(b, &inode_pic::Click, [this] { seen.push_back("click"); });
    }
};

TEST_F(Controls, ImageButtonStates) {
    struct Case {
        const char* what;
        bool hover, selected;
        uint8_t start;
        bool enabled;
        const char* action; // "move", "press", "out"
        uint8_t want;
        std::vector<std::string> events;
    };
    // States 0, 1 and 2 are normal, hover and selected. A state is entered only if its picture
    // exists: a press without a selected picture leaves the state alone but still raises its
    // events.
    const Case cases[] = {
        {"move without a hover picture", false, true, 0, true, "move", 0, {"move"}},
        {"move with a hover picture", true, true, 0, true, "move", 1, {"move"}},
        {"hover lasts until the host calls MouseOut", true, true, 1, true, "move", 1, {"move"}},
        {"MouseOut ends the hover", true, true, 1, true, "out", 0, {}},
        {"press without a selected picture", true, false, 1, true, "press", 1, {"down", "click"}},
        {"press with a selected picture", true, true, 0, true, "press", 2, {"down", "click"}},
        {"selected ignores the hover", true, true, 2, true, "move", 2, {"move"}},
        {"selected ignores MouseOut", true, true, 2, true, "out", 2, {}},
        {"disabled takes no press", true, true, 0, false, "press", 0, {}},
        {"disabled ignores MouseOut", true, true, 1, false, "out", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new button for each case keeps pictures and states from leaking into the next one.
        inode_pic b(&host);
        b.resize(40, 20);
        b.show();
        b.init();
        b.setMouseOriPic(Solid(40, 20, Qt::blue));
        if (c.hover) b.setMouseInPic(Solid(40, 20, Qt::green));
        if (c.selected) b.setISelectPic(Solid(40, 20, Qt::red));
        b.setIState(c.start);
        b.setEnabled(c.enabled);
        // Events are watched only after the set-up, so the list holds nothing but what the action
        // raised.
        ButtonEvents ev;
        ev.watch(&b);
        if (std::string(c.action) == "move") Send(&b, QEvent::MouseMove, {5, 5});
        if (std::string(c.action) == "press") Send(&b, QEvent::MouseButtonPress, {5, 5});
        if (std::string(c.action) == "out") b.MouseOut();
        EXPECT_EQ(b.iState(), c.want);
        // The press alone gives both "down" and "click". No release is ever sent here.
        EXPECT_EQ(ev.seen, c.events);
    }
}

TEST_F(Controls, ImageButtonDrawing) {
    inode_pic b(&host);
    b.resize(60, 20);
    b.show();
    b.init();
    b.setMouseOriPic(HalfWhite(60, 20, Qt::blue));
    b.setICaption(QStringLiteral("ABC"));
    b.setIFontSize(12);
    // The colour value keeps red in its lowest byte, the reverse of QRgb, so 0x0000FF is drawn as
    // qRgb(255, 0, 0).
    b.setIColor(0x0000FF); // red
    b.Refresh();
    const QImage shown = b.Shown();
    // Column 2 lies in the white half (0 to 29) and column 58 in the blue half (30 to 59).
    EXPECT_EQ(qAlpha(shown.pixel(2, 2)), 0) << "white pixels are see-through";
    EXPECT_EQ(shown.pixel(58, 2), qRgb(0, 0, 255));
    // The caption is drawn on the surface, centred; on the white half it lies outside the shape.
    const QImage withCaption = b.Surface();
    b.setICaption(QString());
    // Only the caption differs between the two surfaces, so the differing columns are the
    // caption's extent. Its middle should be near 30, half of the 60-pixel width.
    const auto [lo, hi] = Differing(withCaption, b.Surface());
    ASSERT_GE(hi, lo);
    EXPECT_NEAR((lo + hi) / 2.0, 30, 2);
    // Text that is not a number and numbers beyond a byte's 255 are both refused.
    EXPECT_FALSE(b.setIstyle(QStringLiteral("x")));
    EXPECT_FALSE(b.setIstyle(QStringLiteral("256")));
    EXPECT_TRUE(b.setIstyle(QStringLiteral("0")));
    b.setICaption(QStringLiteral("ABC"));
    EXPECT_LE(Differing(b.Surface(), withCaption).first, 2) << "style 0 puts the caption at the left";

    // State 3 draws no picture, only the caption; disabled without a disabled picture: white, the last
    // shape, caption still drawn.
    b.setIState(3);
    // This pixel is blue whenever the picture is drawn, so white here shows that the picture was
    // left out.
    EXPECT_EQ(b.Surface().pixel(58, 2), qRgb(255, 255, 255));
    EXPECT_GE(ColumnsOf(b.Surface(), qRgb(255, 0, 0)).second, 0);
    b.setIState(0);
    b.setEnabled(false);
    EXPECT_EQ(b.Surface().pixel(58, 2), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(b.Shown().pixel(58, 2)), 255) << "the shape stays the last picture's";
    EXPECT_GE(ColumnsOf(b.Surface(), qRgb(255, 0, 0)).second, 0);
    b.setINotPic(Solid(60, 20, Qt::gray));
    b.Refresh();
    EXPECT_EQ(b.Surface().pixel(58, 2), QColor(Qt::gray).rgb());
}

TEST_F(Controls, ImageButtonSetUpRules) {
    inode_pic b(&host);
    b.resize(30, 30);
    b.setICaption(QStringLiteral("X"));
    b.setIFontSize(10);
    // A highest column of -1 means that not a single black pixel was found.
    EXPECT_EQ(ColumnsOf(b.Surface(), qRgb(0, 0, 0)).second, -1) << "no font face before init: no caption";
    // With an empty set of stored values each setting falls back to its default, so the caption
    // "X" becomes "1".
    b.ReadProperties({});
    EXPECT_EQ(b.iCaption(), QStringLiteral("1"));
    EXPECT_EQ(b.iFontSize(), 10);
    EXPECT_EQ(b.iColor(), 0xFFFFFFu);
    // State and disabled picture are set before init() to show that init() leaves them as they
    // are.
    b.setIState(2);
    b.setINotPic(Solid(5, 5, Qt::gray));
    b.init();
    EXPECT_EQ(b.iState(), 2);
    EXPECT_FALSE(b.iNotPic().isNull());
    EXPECT_EQ(b.iFont(), QStringLiteral("宋体"));
    b.setMouseOriPic(Solid(64, 10, Qt::blue));
    EXPECT_EQ(b.size(), QSize(30, 30)) << "by value keeps the size";
    b.setMouseOriPicRef(Solid(64, 10, Qt::blue));
    EXPECT_EQ(b.size(), QSize(64, 10)) << "by reference takes the picture's size";
}

// ---- picture with text

TEST_F(Controls, PictureWithText) {
    iPic p(&host);
    p.show();
    p.setText(QStringLiteral("12"));
    EXPECT_EQ(qAlpha(p.Shown().pixel(0, 0)), 0) << "no picture: nothing shows";
    QPixmap icon = Solid(47, 43, Qt::blue);
    QPainter(&icon).fillRect(0, 0, 5, 5, Qt::red);
    p.setBackPic(icon);
    EXPECT_EQ(p.size(), QSize(47, 43));
    // The text is removed so that it cannot cover the pixels checked next.
    p.setText(QString());
    EXPECT_EQ(qAlpha(p.Shown().pixel(1, 1)), 0) << "red pixels are see-through";
    EXPECT_EQ(p.Shown().pixel(20, 20), qRgb(0, 0, 255));
    p.setText(QStringLiteral("12"));
    // The icon has only red and blue pixels, so any white found belongs to the text.
    const auto [lo, hi] = ColumnsOf(p.Shown(), qRgb(255, 255, 255));
    ASSERT_GE(hi, lo);
    EXPECT_GE(hi, 40) << "the count ends at the right edge";
    struct Size {
        int in, out;
    };
    // Font sizes are held between 8 and 12: 6 becomes 8, 14 becomes 12, and 10 stays.
    for (Size s : {Size{6, 8}, Size{14, 12}, Size{10, 10}}) {
        p.setFontSize(static_cast<int16_t>(s.in));
        EXPECT_EQ(p.FontSize(), s.out);
    }
}

// ---- ticker

TEST_F(Controls, TickerScrollsEachMessageAcrossThenRaisesEndShow) {
    moveWord t(&host);
    t.resize(728, 25);
    t.show();
    std::vector<double> ended;
    QObject::connect(&t, &moveWord::EndShow, [&](double id) { ended.push_back(id); });
    // A message of blanks only is refused with id 0 and does not start the timer.
    EXPECT_EQ(t.Add(QStringLiteral("   ")), 0);
    EXPECT_FALSE(t.TickTimer().Enabled());
    t.setSpeed(250);
    EXPECT_EQ(t.Add(QStringLiteral("  比赛开始报名  ")), 1);
    EXPECT_TRUE(t.TickTimer().Enabled());
    EXPECT_EQ(t.TickTimer().Interval(), 250);
    t.setSpeed(50);
    EXPECT_EQ(t.Add(QStringLiteral("second")), 2);
    EXPECT_EQ(t.TickTimer().Interval(), 250) << "speed counts only when the timer starts";

    // The width is measured with the leading blanks but without the trailing ones, although the
    // text shown later has lost both.
    const int tw = QFontMetrics(t.SurfaceFont()).horizontalAdvance(QStringLiteral("  比赛开始报名"));
    // The text enters at the right edge and moves 6 pixels per tick until it has left on the left
    // side. For a text 100 pixels wide that is (100 + 728) / 6 + 1 = 139 steps.
    const int total = (tw + 728) / 6 + 1;
    // The first tick only fetches the message and places it just outside the right edge. Movement
    // starts with the second tick.
    t.TickTimer().fire();
    EXPECT_EQ(t.FrameTotal(), total);
    EXPECT_EQ(t.CurrentText(), QStringLiteral("比赛开始报名"));
    EXPECT_EQ(t.TextRect().left(), 728);
    t.TickTimer().fire();
    EXPECT_EQ(t.TextRect().left(), 722);
    // One step is already done, so this makes the remaining total - 1 steps.
    for (int i = 2; i <= total; ++i)
        t.TickTimer().fire();
    EXPECT_EQ(t.TextRect().left(), 728 - 6 * total);
    EXPECT_TRUE(ended.empty());
    // The end is reported one tick after the last step, and the next message is fetched one tick
    // later still.
    t.TickTimer().fire();
    EXPECT_EQ(ended, std::vector<double>{1});
    t.TickTimer().fire();
    EXPECT_EQ(t.CurrentText(), QStringLiteral("second"));
}

TEST_F(Controls, TickerPriorityAndOrder) {
    struct Case {
        const char* what;
        bool showFirst; // a message on show when the others are added
        std::vector<int> pri;
        std::vector<double> order;
    };
    // Message 1 goes first; the messages 2 on are added with these priorities.
    const Case cases[] = {
        {"in the order added", false, {0, 0}, {1, 2, 3}},
        {"priority while nothing shows queues at the end", false, {1, 0}, {1, 2, 3}},
        {"priority while one shows comes next", true, {0, 0, 1}, {1, 4, 2, 3}},
        {"several priorities come out in reverse", true, {0, 1, 1}, {1, 4, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        moveWord t(&host);
        // A narrow ticker keeps the number of ticks per message small.
        t.resize(60, 20);
        std::vector<double> ended;
        QObject::connect(&t, &moveWord::EndShow, [&](double id) { ended.push_back(id); });
        t.Add(QStringLiteral("a"));
        // One tick puts message 1 on show. Without it, a priority message has nothing to follow
        // and joins the end of the queue.
        if (c.showFirst) t.TickTimer().fire();
        // In the last case messages 3 and 4 both have priority. Each goes directly behind the
        // message on show, so 4 lands in front of 3 and the order is 1, 4, 3, 2.
        for (int pri : c.pri)
            t.Add(QStringLiteral("m"), 0xFFFF80, 0xFFFF80, static_cast<uint8_t>(pri));
        for (int i = 0; i < 400 && ended.size() < c.order.size(); ++i)
            t.TickTimer().fire();
        EXPECT_EQ(ended, c.order);
    }
}

TEST_F(Controls, TickerRingRefusesWhenFullAndLosesNothing) {
    moveWord t(&host);
    t.resize(40, 20);
    std::vector<double> ended;
    QObject::connect(&t, &moveWord::EndShow, [&](double id) { ended.push_back(id); });
    // The ring takes 199 waiting messages. No tick is fired while filling it, so none leaves.
    for (int i = 1; i <= 199; ++i)
        ASSERT_EQ(t.Add(QStringLiteral("m")), i);
    EXPECT_EQ(t.Add(QStringLiteral("one too many")), 0);
    EXPECT_EQ(t.Add(QStringLiteral("urgent"), 0, 0, 1), 0);
    EXPECT_EQ(t.WaitingCount(), 199);
    // Twenty ticks per message is a generous limit. On a 40-pixel ticker a letter 12 pixels wide
    // needs (12 + 40) / 6 + 1 = 9 steps, plus one tick to fetch it and one to report its end.
    for (int i = 0; i < 199 * 20 && ended.size() < 199; ++i)
        t.TickTimer().fire();
    // This must stop the test on a wrong count, because the loop below indexes 199 entries.
    ASSERT_EQ(ended.size(), 199u);
    for (int i = 0; i < 199; ++i)
        EXPECT_EQ(ended[static_cast<size_t>(i)], i + 1);
    // The refused messages used up no id, so the next one accepted gets 200.
    EXPECT_EQ(t.Add(QStringLiteral("room again")), 200);
}

TEST_F(Controls, TickerDrawsTheShadowUnderTheText) {
    moveWord t(&host);
    t.resize(200, 25);
    t.setFontSize(30);
    // Sizes are limited to 8 to 24 points, so 30 gives 24 and 5 gives 8.
    EXPECT_EQ(t.SurfaceFont().pointSize(), 24);
    t.setFontSize(5);
    EXPECT_EQ(t.SurfaceFont().pointSize(), 8);
    t.setFontSize(12);
    t.setFontBold(true);
    t.Add(QStringLiteral("WWWW"), 0x00FF00, 0xFF0000); // green text, blue shadow
    // After the placing tick, 19 steps of 6 pixels bring the left edge from 200 to 86, well inside
    // the ticker.
    for (int i = 0; i < 20; ++i)
        t.TickTimer().fire();
    const QImage shown = t.Shown();
    EXPECT_GE(ColumnsOf(shown, qRgb(0, 255, 0)).second, 0);
    EXPECT_GE(ColumnsOf(shown, qRgb(0, 0, 255)).second, 0);
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0) << "the background is see-through";
}

// ---- frame-sheet animation

TEST_F(Controls, FrameSheetShowsFramesAtTheirOwnSize) {
    APNG a(&host);
    a.resize(200, 400);
    a.show();
    a.LoadAnimation(804, 0, 0, 1, 10); // 22 x 290: ten digits of 22 x 29
    EXPECT_EQ(a.FrameSize(), QSize(22, 29));
    // Frames count from 0, so frame 7 starts at row 7 x 29 = 203 of the sheet.
    a.Pause(7);
    // Both sides are converted to the same format, so the comparison depends on the pixels and not
    // on how they are stored.
    const QImage sheet = PictureStore::Image(804).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(a.FramePicture(), sheet.copy(0, 203, 22, 29));
    const QImage screen = a.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(screen.copy(0, 0, 22, 29), sheet.copy(0, 203, 22, 29))
        << "drawn at its own size, not stretched";

    EXPECT_EQ(a.LoadAnimation(999999, 0, 0, 1, 1), 0);
    EXPECT_EQ(a.ResourceId(), 804) << "a missing sheet keeps the old one";
    // A column count of 0 is taken as 1, which still gives ten frames.
    a.LoadAnimation(804, 0, 0, 0, 10);
    EXPECT_EQ(a.FrameCount(), 10);

    a.LoadAnimation(803, 0, 0, 4, 4);
    EXPECT_EQ(a.CurrentFrame(), 7) << "a new sheet keeps the frame number";
    // The argument is a rate in frames per second: 1000 / 25 = 40 ms.
    a.Start(25);
    EXPECT_EQ(a.Interval(), 40);
    a.grab();
    // Starting and one paint have together moved the frame from 7 to 9. The paint made earlier,
    // while paused, left it at 7.
    EXPECT_EQ(a.CurrentFrame(), 9);
    a.FrameTimer().fire();
    EXPECT_EQ(a.CurrentFrame(), 10);
    // The 4 x 4 sheet has frames 0 to 15, so this is the last one and the tick below must wrap to
    // 0.
    a.Pause(15);
    a.Start(-1, 0);
    EXPECT_EQ(a.Interval(), 40) << "an interval of 0 keeps the one before";
    a.FrameTimer().fire();
    EXPECT_EQ(a.CurrentFrame(), 0);

    APNG fresh(&host);
    // A new control has no earlier interval to keep, so the 0 stays, yet the control still counts
    // as running.
    fresh.Start(-1, 0);
    EXPECT_TRUE(fresh.Running());
    EXPECT_EQ(fresh.Interval(), 0) << "enabled without an interval: it does not tick";
}

} // namespace
