// The skinned frame of the table window: painted border, buttons with their pictures, the drag strip.
#include "chat/SideWindows.h"
#include "claims/Score.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/frmExit.h"
#include "platform/PictureStore.h"
#include "rewards/FrmVip.h"
#include "support/ClientState.h"
#include "table/Image_Resource.h"
#include "table/NewGame.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

class SkinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClientState::Reset();
        ClientState::FreshProgramFolder();
        form().FitWindow(1280, 1024);
        form().show();
    }
    MainForm& form() { return MainForm::instance(); }
    ResImage* close() { return form().Imgclose[0]; }
    ResImage* min() { return form().ImgMin[0]; }
    void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::MouseButtons held = {}) {
        const QPoint global = w->mapToGlobal(at);
        QMouseEvent e(type, QPointF(at), QPointF(global), button, held | button, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void move(QWidget* w, QPoint at, Qt::MouseButtons held = {}) {
        const QPoint global = w->mapToGlobal(at);
        QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(global), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

TEST_F(SkinTest, FrameIsLaidOutForTheFullSizeWindow) {
    EXPECT_EQ(form().InitSkinCalls, 2);
    EXPECT_EQ(form().size(), QSize(1040, 796));
    EXPECT_EQ(form().Pic1->geometry(), QRect(8, 20, 1024, 768));
    EXPECT_EQ(close()->geometry(), QRect(1019, 2, 16, 16));
    EXPECT_EQ(min()->geometry(), QRect(1001, 2, 16, 16));
    EXPECT_EQ(form().LbMove->geometry(), QRect(19, 0, 982, 19));
    EXPECT_EQ(form().lcaption->pos(), QPoint(20, 2));
    EXPECT_EQ(form().lcaption->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_EQ(form().lcaption->text(), form().windowTitle());
    EXPECT_EQ(close()->resId(), 2001);
    EXPECT_EQ(min()->resId(), 2004);
    EXPECT_TRUE(close()->isVisible());
    EXPECT_FALSE(form().Imgclose[2]->isVisible());
    EXPECT_TRUE(form().ImgIcon->isVisible());
    EXPECT_EQ(form().ImgIcon->geometry(), QRect(3, 3, 16, 16));

    // The pieces of the skin around the edges: corners from the skin's corners, sides stretched.
    const QImage skin = PictureStore::Image(2000).convertToFormat(QImage::Format_RGB32);
    const QImage bg = form().grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(bg.size(), QSize(1040, 796));
    struct Probe {
        QPoint dst, src;
    } probes[] = {
        {{2, 2}, {2, 2}},         {{1037, 3}, {43, 3}}, {{4, 793}, {4, 217}},
        {{1036, 792}, {42, 216}}, {{3, 400}, {3, 116}}, {{1038, 300}, {44, 116}},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(bg.pixel(p.dst), skin.pixel(p.src)) << p.dst.x() << "," << p.dst.y();
}

// The title painted on the frame follows the window caption, the custom lobby's included; it runs up to
// the minimise button.
TEST_F(SkinTest, PaintedTitleFollowsTheCaption) {
    const QString caption = QStringLiteral("Tesmor麻将练习 第三桌");
    form().setWindowTitle(caption);
    EXPECT_EQ(form().lcaption->text(), caption);
    EXPECT_EQ(form().lcaption->x() + form().lcaption->width(), min()->x() - 4);
}

TEST_F(SkinTest, ButtonsGoHoverPressedAndBackToNormal) {
    mouse(close(), QEvent::MouseButtonPress, Qt::RightButton, {4, 4});
    EXPECT_EQ(close()->resId(), 2003) << "any button shows the pressed picture";
    mouse(close(), QEvent::MouseButtonRelease, Qt::RightButton, {4, 4});
    EXPECT_EQ(close()->resId(), 2002);
    form().ButtonsNormal = -1;
    close()->copyPictureFrom(*form().Imgclose[1]);

    move(close(), {5, 5});
    EXPECT_EQ(close()->resId(), 2002);
    EXPECT_EQ(form().ButtonsNormal, 0);
    // Straight onto the other button: it keeps its normal picture until the window was crossed.
    move(min(), {5, 5});
    EXPECT_EQ(min()->resId(), 2004);
    move(&form(), {500, 400});
    EXPECT_EQ(close()->resId(), 2001);
    EXPECT_EQ(form().ButtonsNormal, -1);
    move(min(), {5, 5});
    EXPECT_EQ(min()->resId(), 2005);
    move(form().LbMove, {100, 5});
    EXPECT_EQ(min()->resId(), 2004);
    mouse(min(), QEvent::MouseButtonPress, Qt::LeftButton, {4, 4});
    EXPECT_EQ(min()->resId(), 2006);
}

TEST_F(SkinTest, CloseAsksToLeaveAndMinimiseHidesTheTable) {
    mouse(close(), QEvent::MouseButtonPress, Qt::LeftButton, {4, 4});
    mouse(close(), QEvent::MouseButtonRelease, Qt::LeftButton, {4, 4});
    EXPECT_TRUE(frmExit::Visible());
    frmExit::Unload();

    Talk::instance().show();
    mouse(min(), QEvent::MouseButtonPress, Qt::LeftButton, {4, 4});
    mouse(min(), QEvent::MouseButtonRelease, Qt::LeftButton, {4, 4});
    EXPECT_TRUE(form().isMinimized());
    EXPECT_FALSE(Talk::instance().isVisible());
    EXPECT_EQ(BossKey, -1);
}

TEST_F(SkinTest, TheTitleStripDragsTheWindowWithTheLeftButtonOnly) {
    QWidget* strip = form().LbMove;
    mouse(strip, QEvent::MouseButtonPress, Qt::RightButton, {100, 5});
    EXPECT_FALSE(Talk::exists());
    EXPECT_FALSE(form().DragActive);

    Talk::instance().show();
    Score::instance().show();
    Hero::instance().show();
    const QPoint start = form().pos();
    mouse(strip, QEvent::MouseButtonPress, Qt::LeftButton, {100, 5});
    // The four side windows exist now, all hidden; the two sheets are still to be read.
    EXPECT_TRUE(Talk::exists() && huifu::exists() && rule::exists() && VosSet::exists());
    for (QWidget* w : {static_cast<QWidget*>(&Talk::instance()), static_cast<QWidget*>(&huifu::instance()),
                       static_cast<QWidget*>(&rule::instance()), static_cast<QWidget*>(&VosSet::instance())})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(Score::instance().isVisible() && Hero::instance().isVisible());
    Score::instance().hide();
    Hero::instance().hide();
    EXPECT_EQ(strip->cursor().shape(), Qt::SizeAllCursor);
    move(strip, {130, 45}, Qt::LeftButton);
    EXPECT_EQ(form().pos(), start + QPoint(30, 40));
    mouse(strip, QEvent::MouseButtonRelease, Qt::LeftButton, {130, 45});
    move(strip, {140, 5});
    EXPECT_EQ(form().pos(), start + QPoint(30, 40)) << "no drag without the button";
    EXPECT_EQ(strip->cursor().shape(), Qt::ArrowCursor);
}

// The sheet and the other pop-ups are windows of their own, owned by the table: a move of the table, by
// its strip or by the window system, takes them along at their offset, the windows the drag hides too; the
// sheet stays shown through the drag and stands over the table, not where the table was.
TEST_F(SkinTest, TheTablesWindowsGoWithTheTable) {
    Score& sheet = Score::instance();
    FrmVip& vip = FrmVip::instance();
    CentreScoreOverTable();
    sheet.show();
    vip.move(form().pos() + QPoint(300, 200));
    vip.show();
    const QPoint sheetAt = sheet.pos() - form().pos(), vipAt = vip.pos() - form().pos();
    auto onTable = [&] { return QRect(form().Pic1->mapToGlobal(QPoint(0, 0)), form().Pic1->size()); };

    const QPoint start = form().pos();
    mouse(form().LbMove, QEvent::MouseButtonPress, Qt::LeftButton, {100, 5});
    move(form().LbMove, {160, 85}, Qt::LeftButton);
    mouse(form().LbMove, QEvent::MouseButtonRelease, Qt::LeftButton, {160, 85});
    ASSERT_EQ(form().pos(), start + QPoint(60, 80));
    EXPECT_TRUE(vip.isVisible()) << "the drag hides only the four side windows";
    EXPECT_TRUE(sheet.isVisible()) << "the sheet is still to be read and answered after a drag";
    EXPECT_EQ(vip.pos() - form().pos(), vipAt);
    EXPECT_EQ(sheet.pos() - form().pos(), sheetAt);
    EXPECT_TRUE(onTable().contains(sheet.frameGeometry()));

    form().move(form().pos() + QPoint(-90, 30)); // as the window system moves it
    EXPECT_EQ(vip.pos() - form().pos(), vipAt);
    EXPECT_EQ(sheet.pos() - form().pos(), sheetAt);
    EXPECT_TRUE(onTable().contains(sheet.frameGeometry()));
    vip.hide();
    sheet.hide();
}

// Where the screen is too low for the title strip above the table, the table starts at the window's top:
// the strip's icon, caption, buttons and drag strip would lie on the top seats' portraits and cards. What
// the player sees and points at there is the table; with the strip above the table it is there.
TEST_F(SkinTest, TheTitleStripCoversNoPortraitOrCard) {
    const QSize screens[] = {{1280, 1024}, {1366, 768}, {1280, 720}, {1024, 768}, {1024, 600}, {800, 600}};
    for (const QSize& screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height());
        ClientState::Reset();
        form().FitWindow(screen.width(), screen.height());
        Image_Resource::InitResIds();
        NewGame::InitDeskLayout();
        form().show();
        const bool strip = form().Pic1->y() > 0;
        EXPECT_EQ(close()->isVisible(), strip);
        EXPECT_EQ(form().LbMove->isVisible(), strip);
        for (int k = 0; k <= 3; ++k)
            for (QWidget* c :
                 {static_cast<QWidget*>(form().Tou[k]), static_cast<QWidget*>(form().Nid[k]),
                  static_cast<QWidget*>(form().Cash[k]), static_cast<QWidget*>(form().Level[k])}) {
                if (c->isHidden()) continue;
                const QRect r = c->geometry();
                for (int y = r.top(); y <= r.bottom(); y += 2)
                    for (int x = r.left(); x <= r.right(); x += 4) {
                        const QPoint at = form().Pic1->mapTo(&form(), QPoint(x, y));
                        if (!form().rect().contains(at)) continue; // off the screen's edge
                        QWidget* hit = form().childAt(at);
                        ASSERT_TRUE(form().Pic1->isAncestorOf(hit))
                            << c->objectName().toStdString() << " at " << x << "," << y << " under "
                            << (hit ? hit->objectName().toStdString() : "nothing");
                    }
            }
    }
}

} // namespace
