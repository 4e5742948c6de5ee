// Texts from outside (frames, configuration files, downloads) are shown as typed: no label, message box or
// tooltip of the client reads them as markup, so a name like "<img src=...>" shows those characters and
// opens no file.
#include "chat/Information.h"
#include "chat/Mod_SpeakBox.h"
#include "chat/SideWindows.h"
#include "chat/frmBiaoqing.h"
#include "controls/iPic.h"
#include "dispatch/SeatsFixture.h"
#include "link/frmExit.h"
#include "link/frmOtherExit.h"
#include "link/frmReconnect.h"
#include "match/MatchView.h"
#include "platform/PlainText.h"
#include "rewards/FrmGoods.h"
#include "rewards/FrmVip.h"
#include "rewards/exchangeFrm.h"
#include "support/MarkupBait.h"
#include "ui/table/InputControls.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>

namespace {

// Every window shown and painted as the screen would paint it: a label laid out as markup loads its
// pictures here.
void PaintEverything() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) (void)w->grab();
}

// A tooltip's text as it shows.
QString Shown(const QString& tip) {
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

// Markup only where it is our own wrapping of an escaped text.
bool OwnMarkup(const QString& text) {
    return PlainText::Tip(Shown(text)) == text;
}

// What is wrong with the widgets' texts: a label that would read its text as markup, a tooltip that is
// markup but for our own wrapping. Qt's tooltip window reads its text by the text itself: it holds a
// tooltip of ours.
QStringList TextFaults() {
    QStringList faults;
    for (QWidget* w : QApplication::allWidgets()) {
        const QString name =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        auto* l = qobject_cast<QLabel*>(w);
        if (l && l->inherits("QTipLabel")) {
            if (!OwnMarkup(l->text())) faults << QStringLiteral("tooltip window (%1)").arg(l->text());
        } else if (l && l->textFormat() != Qt::PlainText) {
            faults << QStringLiteral("label %1 (%2)").arg(name, l->text());
        }
        if (!OwnMarkup(w->toolTip())) faults << QStringLiteral("tooltip of %1 (%2)").arg(name, w->toolTip());
    }
    return faults;
}

class TextAsTyped : public SeatsTest {
  protected:
    void SetUp() override {
        SeatsTest::SetUp();
        ASSERT_TRUE(bait.Ready());
        F().show();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        Mod_SpeakBox::UnloadAll();
        frmReconnect::Unload();
        SeatsTest::TearDown();
    }
    // The player at seat bit 8 (relative seat 2 of the local bit 2) arrives under `name`.
    void Arrive(const QByteArray& name) {
        Seat(2);
        Feed(DetailFrame({.seat = 15, .user = "Me", .uid = "me"}));
        Feed(DetailFrame({.seat = 8, .user = name.constData(), .face = "m1", .gold = 10, .uid = "p2"}));
    }
    MarkupBait bait;
};

TEST_F(TextAsTyped, SeatNameThatLooksLikeMarkupShowsAsTypedEverywhereAndOpensNoFile) {
    Arrive(bait.text.toLatin1());
    MainForm& f = F();
    EXPECT_EQ(f.Nid[2]->text(), QStringLiteral("[] ") + bait.text);
    EXPECT_EQ(Hero::instance().ID[2]->text(), bait.text);
    // The player card.
    int16_t seat = 2, b = 0, s = 0;
    float x = 0, y = 0;
    f.Tou_MouseMove(seat, b, s, x, y);
    ASSERT_TRUE(Information::instance().isVisible());
    EXPECT_EQ(Information::instance().Inf[0]->text(), bait.text);
    Hero::instance().show();
    Score::instance().show();
    PaintEverything();
    EXPECT_FALSE(bait.Opened());
    EXPECT_EQ(TextFaults().join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(TextAsTyped, KickOutNoticeShowsTheServersTextAsTyped) {
    Arrive("Ann");
    FrameBuild k(22, 2);
    k.gbk(16, QStringLiteral("踢出 ") + bait.text);
    Feed(k.f);
    frmOtherExit& notice = frmOtherExit::instance();
    ASSERT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.Label1->text(), QStringLiteral("踢出 ") + bait.text);
    PaintEverything();
    EXPECT_FALSE(bait.Opened());
}

TEST_F(TextAsTyped, MessageBoxShowsItsTextAsTyped) {
    MsgBox::Intercept(false);
    Qt::TextFormat format = Qt::RichText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        format = box->textFormat();
        (void)box->grab();
        box->accept();
    });
    MsgBox::Show(bait.text, QStringLiteral("title"));
    MsgBox::Intercept(true);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_FALSE(bait.Opened());
}

// Every window and pop-up of the table, filled with texts that look like markup where a text comes from
// outside: no label of theirs reads its text as markup, and a tooltip that is markup is our escaped one.
TEST_F(TextAsTyped, NoWindowReadsATextAsMarkup) {
    Arrive(bait.text.toLatin1());
    MainForm& f = F();
    f.InitSkin();
    f.CreateOverlayControls();
    f.CreateClaimControls(f.Pic1);
    Mod_prize_chip::InitPrizeUI();
    Mod_Match::initMatchUI();
    G_MatchType = 2;
    MatchView.matchInfo[0] = bait.text;
    Mod_Match::ShowMainFormByMatchType();
    Mod_SpeakBox::InitSpeakBox(2);
    Mod_SpeakBox::Find(QStringLiteral("speak2"))->showMe(2, bait.text, 210, 8, 4, 2000);
    frmReconnect::LoadHidden();
    MatchGoods.resize(2);
    MatchGoods[1].des = bait.text;
    MatchGoods[1].sid = 101;
    MatchItem = {MatchItemRec{}, MatchItemRec{3, 2, 1}};
    Mod_Match::splitGoodsInfo();
    int16_t page = 1;
    Mod_Match::ShowGoodsList(page);
    for (QWidget* w : std::initializer_list<QWidget*>{
             &Score::instance(), &Hero::instance(), &Information::instance(), &Talk::instance(),
             &huifu::instance(), &rule::instance(), &VosSet::instance(), &frmBiaoqing::instance(),
             &frmExit::instance(), &frmOtherExit::instance(), &FrmVip::instance(), &FrmGoods::instance(),
             &exchangeFrm::instance(), frmReconnect::Current()})
        if (w) w->show();
    for (QWidget* w : {f.Pic_matchDetail, f.Pic_sortDetail})
        if (w) w->show();
    // The goods cell's tooltip, as the pointer resting on it shows it.
    QWidget* cell = FrmGoods::instance().iPic1[0];
    ASSERT_EQ(Shown(cell->toolTip()).toStdString(), bait.text.toStdString());
    QToolTip::showText(cell->mapToGlobal(QPoint(2, 2)), cell->toolTip(), cell);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(Shown(QToolTip::text()).toStdString(), bait.text.toStdString());
    PaintEverything();
    QToolTip::hideText();
    EXPECT_FALSE(bait.Opened());
    EXPECT_EQ(TextFaults().join(QLatin1Char('\n')).toStdString(), "");
}

} // namespace
