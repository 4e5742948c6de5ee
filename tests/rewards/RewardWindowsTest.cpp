// The VIP window and its signed member page, the goods window and the jade exchange catalogue.
#include "support/ClientState.h"
#include "support/Mouse.h"

#include "controls/iPic.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "match/Mod_Match.h"
#include "match/Mod_Md5.h"
#include "platform/Desktop.h"
#include "platform/Profile.h"
#include "platform/ResImage.h"
#include "platform/Settings.h"
#include "rewards/FrmGoods.h"
#include "rewards/FrmVip.h"
#include "rewards/RewardWindows.h"
#include "rewards/WebPages.h"
#include "rewards/exchangeFrm.h"

#include <QLabel>
#include <QStringDecoder>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// Starts each test with fresh client state and an empty settings folder, and with a Desktop that
// records addresses in Desktop::Opened instead of opening them. The windows are shared instances,
// reached through instance() and driven by simulated mouse events.
class RewardWindows : public ::testing::Test {
  public:
    void SetUp() override {
        ClientState::Reset();
        ClientState::FreshProgramFolder();
        Mod_Match::initMatchData();
        MainForm::instance();
        Desktop::SetRecording(true);
        // The member page is built once and then kept, so an address from an earlier test would
        // otherwise be reused with the wrong user.
        WebPages::VipPageUrl.clear();
        CmdLineUser = QStringLiteral("alice");
        UserTicket = QStringLiteral("T123");
    }
    void TearDown() override { Desktop::SetRecording(false); }

    // Writes to the settings file the client reads, so a test changes behaviour the way a user's
    // configuration would.
    static void setting(const char* key, const QString& value) {
        Profile::WriteString(QStringLiteral("settings"), QString::fromLatin1(key), value,
                             Settings::FilePath());
    }
    static void move(QWidget* w) { Mouse::Send(w, QEvent::MouseMove, Qt::NoButton, {2, 2}); }
    // A query value as the server reads it: percent-decoded code page 936 bytes.
    static QString value(const QUrl& u, const char* key) {
        // Splits while the text is still encoded: an ampersand inside a name is %26 here and
        // cannot cut the pair in two.
        for (const QString& pair : QString::fromLatin1(u.query(QUrl::FullyEncoded).toLatin1()).split('&')) {
            const qsizetype eq = pair.indexOf('=');
            if (pair.left(eq) == QLatin1String(key)) {
                QStringDecoder dec("GBK");
                return dec.decode(QByteArray::fromPercentEncoding(pair.mid(eq + 1).toLatin1()));
            }
        }
        // A marker that differs from an empty value, so a key that is absent is not mistaken for
        // one that is blank.
        return QStringLiteral("<missing>");
    }
};

TEST_F(RewardWindows, MemberPageCarriesEveryNameWholeAndItsSignature) {
    setting("WebSalt", QStringLiteral("qwertyui"));
    // Each name has characters that mean something in a query. Unescaped, a&z=x would add a second
    // z and tom#top would end in a fragment.
    const QString names[] = {QStringLiteral("alice"),     QStringLiteral("a&z=x"),  QStringLiteral("tom#top"),
                             QStringLiteral("two words"), QStringLiteral("张三丰"), QStringLiteral("50%+1?")};
    for (const QString& user : names) {
        // The ticket tries to bring its own m; it must arrive as plain text inside z.
        const QString ticket = QStringLiteral("t=1&m=forged ") + user;
        const QUrl u = WebPages::MemberPage(user, ticket);
        ASSERT_TRUE(u.isValid()) << user.toStdString();
        EXPECT_EQ(u.scheme(), QStringLiteral("http"));
        EXPECT_EQ(u.host(), QStringLiteral("www.tesmor.com"));
        EXPECT_EQ(u.path(), QStringLiteral("/chongzhi/member.php"));
        EXPECT_FALSE(u.hasFragment()) << user.toStdString();
        const QStringList keys = [&] {
            QStringList k;
            for (const QString& pair : u.query(QUrl::FullyEncoded).split('&'))
                k << pair.section('=', 0, 0);
            return k;
        }();
        // Exactly three keys in this order, which shows that neither the name nor the ticket has
        // added one.
        EXPECT_EQ(keys, (QStringList{"l", "z", "m"})) << user.toStdString();
        EXPECT_EQ(value(u, "l"), user);
        EXPECT_EQ(value(u, "z"), ticket);
        // The signature covers the raw name, ticket and salt joined in that order, before any
        // percent-encoding.
        EXPECT_EQ(value(u, "m"), Mod_Md5::MD5String(user + ticket + QStringLiteral("qwertyui")));
        EXPECT_FALSE(u.toString().contains(QStringLiteral("qwertyui"))) << "the salt never travels";
    }
}

TEST_F(RewardWindows, WebHostSettingDecidesSchemeAndRefusesOtherAddresses) {
    struct Case {
        const char* host;
        const char* base; // "" : nothing opens
    } cases[] = {
        {"", "http://www.tesmor.com"},
        {"pay.example.org", "http://pay.example.org"},
        {"https://pay.example.org", "https://pay.example.org"},
        {"HTTPS://pay.example.org:8443/", "https://pay.example.org:8443"},
        {"ftp://pay.example.org", ""},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"pay.example.org/evil?x=1", ""},
        {"http://user:pw@pay.example.org", ""},
    };
    for (const Case& c : cases) {
        setting("WebHost", QString::fromLatin1(c.host));
        // Switching the recording on again empties the list, so each case counts its own openings
        // only.
        Desktop::SetRecording(true);
        exchangeFrm::instance().exchange_MouseDown();
        if (*c.base) {
            ASSERT_EQ(Desktop::Opened.size(), 1) << c.host;
            EXPECT_EQ(Desktop::Opened[0].toString(), QString::fromLatin1(c.base) + "/duihuan") << c.host;
        } else {
            EXPECT_TRUE(Desktop::Opened.isEmpty()) << c.host;
        }
    }
}

TEST_F(RewardWindows, MemberPageIsBuiltOnceAndSharedByBothButtons) {
    FrmVip& vip = FrmVip::instance();
    Mouse::Click(vip.ImgOpenvip);
    ASSERT_EQ(Desktop::Opened.size(), 1);
    const QUrl first = Desktop::Opened[0];
    // No salt is written in this test, so the signed text ends with the built-in one.
    EXPECT_EQ(value(first, "m"), Mod_Md5::MD5String(QStringLiteral("aliceT123tesmorvq")));
    // Changing the user after the first click must have no effect: both windows go on using the
    // address built for alice.
    CmdLineUser = QStringLiteral("bob");
    Mouse::Click(exchangeFrm::instance().ImgOpenvip);
    Mouse::Click(vip.ImgOpenvip);
    ASSERT_EQ(Desktop::Opened.size(), 3);
    EXPECT_EQ(Desktop::Opened[1], first);
    EXPECT_EQ(Desktop::Opened[2], first);
}

TEST_F(RewardWindows, VipWindowLevelsAndHoverPictures) {
    FrmVip& vip = FrmVip::instance();
    EXPECT_EQ(vip.size(), QSize(313, 293));
    EXPECT_EQ(vip.ImgOpenvip->geometry(), QRect(45, 250, 223, 32));
    EXPECT_EQ(vip.Imgclose->pos(), QPoint(280, 12));
    vip.initFrm(6);
    // The picture number is 420 plus the level, so level 6 gives 426 and level 2 gives 422.
    EXPECT_EQ(vip.Picture->resId(), 426);
    // Levels outside the range leave the picture as it was, so 426 from the call before must
    // survive each of them.
    for (int16_t bad : {7, -1, 100}) {
        vip.initFrm(bad);
        EXPECT_EQ(vip.Picture->resId(), 426) << bad;
    }
    vip.initFrm(2);
    EXPECT_EQ(vip.Picture->resId(), 422);
    // The close cross rests on the lit picture and shows the plain one under the pointer, once per entry.
    EXPECT_EQ(vip.Imgclose->resId(), 435);
    move(vip.Imgclose);
    EXPECT_EQ(vip.Imgclose->resId(), 434);
    // The leading colons are needed because the fixture class has the same name as the namespace
    // that holds Tag.
    EXPECT_EQ(::RewardWindows::Tag(vip.Imgclose), "1");
    move(vip.ImgOpenvip);
    EXPECT_EQ(vip.ImgOpenvip->resId(), 414);
    // Moving over the background picture puts both hover pictures back and clears the tag, which
    // lets the next entry swap the picture again.
    move(vip.Picture);
    EXPECT_EQ(vip.ImgOpenvip->resId(), 413);
    EXPECT_EQ(vip.Imgclose->resId(), 435);
    EXPECT_EQ(::RewardWindows::Tag(vip.Imgclose), "0");
    vip.show();
    Mouse::Click(vip.Imgclose);
    EXPECT_TRUE(vip.isHidden());
    EXPECT_TRUE(FrmVip::exists()) << "hidden, not closed";
}

// --- goods -------------------------------------------------------------------------------------------

class Goods : public RewardWindows {
  public:
    void SetUp() override {
        RewardWindows::SetUp();
        MatchGoods = QVector<MatchGoodsRec>(3);
        // Goods number, name, tooltip text and picture number; the position in the list is what an
        // owned item refers to.
        MatchGoods[1] = MatchGoodsRec{3, QStringLiteral("香烟"), QStringLiteral("一支香烟"), 472, 0, {}};
        MatchGoods[2] = MatchGoodsRec{9, QStringLiteral("门票"), QStringLiteral("比赛门票"), 855, 0, {}};
        MatchGoodsNum = 2;
    }
    // Replaces everything owned and rebuilds GoodsSlot. Each record is goods number, amount and
    // position in MatchGoods. The window is not redrawn; that takes a call of show().
    static void own(std::initializer_list<MatchItemRec> items) {
        MatchItem = QVector<MatchItemRec>(1);
        for (const MatchItemRec& r : items)
            MatchItem.push_back(r);
        Mod_Match::splitGoodsInfo();
    }
    static QStringList amounts() {
        QStringList s;
        for (int i = 1; i < GoodsSlot.size(); ++i)
            s << QString::number(GoodsSlot[i].num);
        return s;
    }
    static QStringList shownCells() {
        QStringList s;
        for (iPic* c : FrmGoods::instance().iPic1)
            if (!c->isHidden()) s << c->text();
        return s;
    }
    static QString label() { return FrmGoods::instance().LblShowPage->text(); }
    // Takes the page by reference because ShowGoodsList writes back the page it really showed, for
    // example 1 when asked for -3.
    static void show(int16_t& page) { Mod_Match::ShowGoodsList(page); }
};

TEST_F(Goods, AmountsSplitIntoCellsOfAtMost999999) {
    struct Case {
        int32_t num;
        int16_t idx;
        const char* cells;
    } cases[] = {
        {5, 1, "5"},
        {999999, 1, "999999"},
        {1000000, 1, "999999 1"},
        {1999998, 1, "999999 999999"},
        {2500000, 1, "999999 999999 500002"},
        {7, 0, ""}, // goods the configuration does not define
        {0, 1, ""},
        {-4, 1, ""},
    };
    for (const Case& c : cases) {
        own({{3, c.num, c.idx}});
        EXPECT_EQ(amounts().join(' '), QString::fromLatin1(c.cells)) << c.num;
    }
    // The second item takes two cells, 999999 and 2, and the third has no definition and takes
    // none, so the cells run on without a gap and slot 2 belongs to goods 9.
    own({{3, 2, 1}, {9, 1000001, 2}, {5, 4, 0}});
    EXPECT_EQ(amounts().join(' '), QStringLiteral("2 999999 2"));
    EXPECT_EQ(GoodsSlot[2].id, 9);
}

TEST_F(Goods, PagesOfEightWithPicturesCountsAndPager) {
    own({{3, 8, 1}, {9, 1, 2}});
    FrmGoods& w = FrmGoods::instance();
    EXPECT_EQ(w.size(), QSize(296, 220));
    EXPECT_EQ(w.iPic1[5]->geometry(), QRect(96, 124, 41, 41));
    // Eight more cells than one page: the amounts are split item by item.
    own({{3, 999999 * 8, 1}, {9, 3, 2}});
    int16_t page = 1;
    show(page);
    EXPECT_EQ(shownCells().size(), 8);
    EXPECT_EQ(label(), QStringLiteral("1/2"));
    EXPECT_EQ(w.iPic1[0]->property("ResId").toInt(), 472);
    EXPECT_EQ(w.iPic1[0]->toolTip(), QStringLiteral("一支香烟"));
    EXPECT_TRUE(!w.ImgPage[0]->isHidden() && !w.ImgPage[1]->isHidden());
    Mouse::Click(w.ImgPage[0]); // already on the first page
    EXPECT_EQ(label(), QStringLiteral("1/2"));
    Mouse::Click(w.ImgPage[1]);
    EXPECT_EQ(shownCells(), QStringList{"3"});
    EXPECT_EQ(w.iPic1[0]->property("ResId").toInt(), 855);
    EXPECT_EQ(label(), QStringLiteral("2/2"));
    // The window keeps its page in the Tag property, from which TagPage() reads it when the goods
    // change.
    EXPECT_EQ(w.property("Tag").toString(), QStringLiteral("2"));
    Mouse::Click(w.ImgPage[1]);
    EXPECT_EQ(label(), QStringLiteral("2/2"));
    // The last page's only item goes: the window falls back to the new last page and keeps it.
    own({{3, 999999 * 8, 1}});
    page = FrmGoods::TagPage();
    show(page);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(label(), QStringLiteral("1/1"));
    EXPECT_EQ(w.property("Tag").toString(), QStringLiteral("1"));
    page = -3;
    show(page);
    EXPECT_EQ(page, 1);
}

TEST_F(Goods, NothingOwnedShowsTheBareWindowAndKeepsThePage) {
    own({{3, 2, 1}});
    int16_t page = 1;
    // Shows a filled window first, so the empty cells and the blank label afterwards are the
    // result of clearing.
    show(page);
    own({});
    page = 1;
    show(page);
    EXPECT_TRUE(shownCells().isEmpty());
    EXPECT_TRUE(FrmGoods::instance().ImgPage[0]->isHidden() && FrmGoods::instance().ImgPage[1]->isHidden());
    EXPECT_EQ(label(), QString());
    // A click that still reaches the hidden pager must not turn the page or bring the label back.
    Mouse::Click(FrmGoods::instance().ImgPage[1]);
    EXPECT_EQ(label(), QString());
    EXPECT_EQ(FrmGoods::instance().property("Tag").toString(), QStringLiteral("1"));
}

TEST_F(Goods, HoverPicturesAndTheCloseArea) {
    FrmGoods& w = FrmGoods::instance();
    move(w.ImgPage[1]);
    EXPECT_EQ(w.ImgPage[1]->resId(), 643);
    move(w.Imgclose);
    EXPECT_EQ(w.Imgclose->resId(), 551);
    EXPECT_TRUE(w.Imgclose->hasPicture()) << "the close area draws its mark";
    // Moving over the window itself, outside its buttons, is what restores the normal pictures.
    move(&w);
    EXPECT_EQ(w.ImgPage[1]->resId(), 642);
    EXPECT_EQ(w.Imgclose->resId(), 550);
    w.show();
    Mouse::Click(w.Imgclose);
    EXPECT_TRUE(w.isHidden());
}

// --- jade exchange -----------------------------------------------------------------------------------

TEST_F(RewardWindows, CatalogueShowsEightAPageAndStaysInRange) {
    exchangeFrm& w = exchangeFrm::instance();
    // 20 entries at eight a page make three pages of 8, 8 and 4.
    EXPECT_EQ(w.itemList.size(), 20);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.page->text(), QStringLiteral("1/3"));
    EXPECT_EQ(w.title1[1]->text(), QStringLiteral("手机话费-10元"));
    EXPECT_EQ(w.exchangelist[1]->resId(), 867);
    EXPECT_EQ(w.title2[2]->text(), QStringLiteral("翡翠200个\r\n1张手机充值卡10元\r\n"));
    EXPECT_EQ(w.exchangelist[8]->resId(), 1874) << "the stand-in: 874 is a video window background";
    // pageDown goes back and pageUp goes forward, so this click on page 1 must change nothing.
    Mouse::Click(w.pageDown);
    EXPECT_EQ(w.curPage, 1);
    // Three clicks for two possible steps: the last one must stop at page 3.
    Mouse::Click(w.pageUp);
    Mouse::Click(w.pageUp);
    Mouse::Click(w.pageUp);
    EXPECT_EQ(w.curPage, 3);
    EXPECT_EQ(w.page->text(), QStringLiteral("3/3"));
    // Entry 2 * 8 + 4 = 20, the last of the catalogue, so cells 5 to 8 have to be emptied of what
    // page 2 showed there.
    EXPECT_EQ(w.title1[4]->text(), QStringLiteral("朗科高速优盘"));
    EXPECT_EQ(w.exchangelist[4]->resId(), 886);
    for (int k = 5; k <= 8; ++k) {
        EXPECT_TRUE(w.title1[k]->text().isEmpty()) << k;
        EXPECT_FALSE(w.exchangelist[k]->hasPicture()) << k;
    }
    Mouse::Click(w.pageDown);
    // Back on page 2, where cell 8 is entry 8 + 8 = 16.
    EXPECT_EQ(w.title1[8]->text(), QStringLiteral("哈尔斯不锈钢保温杯"));
}

TEST_F(RewardWindows, ExchangeButtonOpensThePageEachPress) {
    exchangeFrm& w = exchangeFrm::instance();
    // The button reacts to the press of either mouse button: the picture changes and the page
    // opens before the release.
    Mouse::Send(w.exchange, QEvent::MouseButtonPress, Qt::RightButton, {3, 3});
    EXPECT_EQ(w.exchange->resId(), 831);
    Mouse::Send(w.exchange, QEvent::MouseButtonRelease, Qt::RightButton, {3, 3});
    EXPECT_EQ(w.exchange->resId(), 830);
    Mouse::Click(w.exchange);
    // One opening from the right press and one from the click; unlike the member page, there is no
    // limit of one.
    ASSERT_EQ(Desktop::Opened.size(), 2);
    EXPECT_EQ(Desktop::Opened[1], QUrl(QStringLiteral("http://www.tesmor.com/duihuan")));
    move(w.ImgOpenvip);
    EXPECT_EQ(w.ImgOpenvip->resId(), 412);
    move(&w);
    EXPECT_EQ(w.ImgOpenvip->resId(), 411);
}

} // namespace
