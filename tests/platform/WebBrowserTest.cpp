// The web panel through its page helper, against a loopback page server: a page arrives as pixels, a 404
// and a refused address fail, the page cannot leave the allowed host, and the player's wheel and clicks
// reach the page.
#include "platform/WebBrowser.h"
#include "support/Mouse.h"
#include "support/PageServer.h"
#include "support/ScriptedServer.h"

#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct WebBrowserTest : ::testing::Test {
    static void SetUpTestSuite() {
        // The browser engine refuses to start its sandbox as root.
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
        WebBrowser::SetEngineEnabled(true);
        // The helper beside the test program; a loaded machine may start it slowly.
        WebBrowser::SetHelper({}, 30000);
    }
    static void TearDownTestSuite() { WebBrowser::SetHelper({}); }
    void SetUp() override {
        b.AllowedHost = QStringLiteral("127.0.0.1");
        b.resize(200, 100);
        b.onDocumentComplete = [this] { ++loaded; };
        b.onNavigateError = [this] { ++failed; };
        pages.Serve(QStringLiteral("/ad"), "<html><body style='background:#c00'>advert</body></html>");
    }
    bool Settled(int events) {
        return WaitUntil([&] { return loaded + failed >= events; }, 30000);
    }
    PageServer pages;
    WebBrowser b;
    int loaded = 0, failed = 0;
};

TEST_F(WebBrowserTest, PageArrivesAsPixelsAndMissingPageFails) {
    b.Navigate(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(Settled(1));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(failed, 0);
    // The page's own red, at the panel's size.
    ASSERT_TRUE(WaitUntil(
        [&] { return !b.Frame().isNull() && b.Frame().pixelColor(150, 80) == QColor(0xcc, 0, 0); }, 10000));
    EXPECT_EQ(b.Frame().size(), QSize(200, 100));
    EXPECT_EQ(b.grab().toImage().pixelColor(150, 80), QColor(0xcc, 0, 0));

    b.Navigate(pages.Url(QStringLiteral("/missing")));
    ASSERT_TRUE(Settled(2));
    EXPECT_EQ(failed, 1);
}

TEST_F(WebBrowserTest, RefusedAddressesAreNotOpened) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "http://example.invalid/ad",
                            "http://user@127.0.0.1/ad", "javascript:alert(1)", "not a url"}) {
        b.Navigate(QString::fromLatin1(url));
        EXPECT_TRUE(b.LocationURL.isEmpty()) << url;
    }
    b.AllowedHost.clear();
    b.Navigate(pages.Url(QStringLiteral("/ad")));
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(pages.Requests(), 0);
    EXPECT_EQ(loaded + failed, 0);
}

TEST_F(WebBrowserTest, PageCannotLeaveTheHost) {
    pages.Serve(QStringLiteral("/away"),
                "<html><body><script>location.href='file:///etc/passwd';</script></body></html>");
    b.Navigate(pages.Url(QStringLiteral("/away")));
    ASSERT_TRUE(Settled(1));
    WaitUntil([] { return false; }, 500);
    EXPECT_EQ(b.PageURL(), pages.Url(QStringLiteral("/away")));
}

TEST_F(WebBrowserTest, WheelClicksAndRightClicksReachThePage) {
    int menus = 0;
    b.onContextMenu = [&] {
        ++menus;
        return false;
    };
    pages.Serve(QStringLiteral("/wheel"), "<html><body style='height:3000px' "
                                          "onwheel=\"location.href='/link'\">turn the wheel</body></html>");
    pages.Serve(QStringLiteral("/link"), "<html><body style='margin:0'><a href='/clicked' "
                                         "style='display:block;height:100px'>click</a></body></html>");
    pages.Serve(QStringLiteral("/clicked"), "<html><body>clicked</body></html>");
    // A player's pointer comes over the panel before the wheel turns; on a loaded machine the page may
    // take a second turn or click before its handlers are in place, as a player would give it.
    const auto until = [](const std::function<void()>& act, const std::function<bool()>& done) {
        for (int i = 0; i < 20 && !done(); ++i) {
            act();
            WaitUntil(done, 1000);
        }
        return done();
    };

    b.Navigate(pages.Url(QStringLiteral("/wheel")));
    ASSERT_TRUE(Settled(1));
    ASSERT_TRUE(WaitUntil([&] { return !b.Frame().isNull(); }, 10000));
    Mouse::Send(&b, QEvent::MouseMove, Qt::NoButton, {50, 50});
    EXPECT_TRUE(until(
        [&] {
            QWheelEvent wheel(QPointF(50, 50), b.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&b, &wheel);
        },
        [&] { return b.PageURL() == pages.Url(QStringLiteral("/link")); }));
    ASSERT_TRUE(WaitUntil([&] { return loaded >= 2; }, 30000));

    // The link opens in the panel itself.
    EXPECT_TRUE(until(
        [&] {
            Mouse::Click(&b, {50, 50});
        },
        [&] { return b.PageURL() == pages.Url(QStringLiteral("/clicked")); }));
    ASSERT_TRUE(WaitUntil([&] { return loaded >= 3; }, 30000));

    // A right click asks the panel whether to open the page's menu.
    EXPECT_TRUE(until(
        [&] {
            Mouse::Send(&b, QEvent::MouseButtonPress, Qt::RightButton, {20, 20});
            Mouse::Send(&b, QEvent::MouseButtonRelease, Qt::RightButton, {20, 20});
        },
        [&] { return menus > 0; }));
    // The program itself never asked for another page.
    EXPECT_EQ(b.LocationURL, pages.Url(QStringLiteral("/wheel")));
}

} // namespace
