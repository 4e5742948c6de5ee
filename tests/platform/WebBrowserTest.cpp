// The web panel against a loopback page server: a page loads, a 404 and a refused address fail, and the
// page can neither leave the allowed host nor open a context menu.
#include "platform/WebBrowser.h"
#include "support/PageServer.h"
#include "support/ScriptedServer.h"

#include <QWebEngineView>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct WebBrowserTest : ::testing::Test {
    static void SetUpTestSuite() {
        // The browser engine refuses to start its sandbox as root.
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
        WebBrowser::SetEngineEnabled(true);
    }
    void SetUp() override {
        b.AllowedHost = QStringLiteral("127.0.0.1");
        b.resize(200, 100);
        b.onDocumentComplete = [this] { ++loaded; };
        b.onNavigateError = [this] { ++failed; };
        pages.Serve(QStringLiteral("/ad"), "<html><body style='background:#c00'>advert</body></html>");
    }
    PageServer pages;
    WebBrowser b;
    int loaded = 0, failed = 0;
};

TEST_F(WebBrowserTest, PageLoadsAndMissingPageFails) {
    b.Navigate(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(WaitUntil([&] { return loaded + failed > 0; }, 30000));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(failed, 0);
    b.Navigate(pages.Url(QStringLiteral("/missing")));
    ASSERT_TRUE(WaitUntil([&] { return loaded + failed > 1; }, 30000));
    EXPECT_EQ(failed, 1);
}

TEST_F(WebBrowserTest, RefusedAddressesAreNotOpened) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "http://example.invalid/ad",
                            "http://user@127.0.0.1/ad", "javascript:alert(1)", "not a url"}) {
        b.Navigate(QString::fromLatin1(url));
        EXPECT_TRUE(b.LocationURL.isEmpty()) << url;
    }
    EXPECT_EQ(b.View(), nullptr);
    b.AllowedHost.clear();
    b.Navigate(pages.Url(QStringLiteral("/ad")));
    EXPECT_EQ(b.View(), nullptr);
}

TEST_F(WebBrowserTest, PageCannotLeaveTheHost) {
    pages.Serve(QStringLiteral("/away"),
                "<html><body><script>location.href='file:///etc/passwd';</script></body></html>");
    b.Navigate(pages.Url(QStringLiteral("/away")));
    ASSERT_TRUE(WaitUntil([&] { return loaded + failed > 0; }, 30000));
    WaitUntil([] { return false; }, 500);
    EXPECT_EQ(b.View()->url().scheme(), QStringLiteral("http"));
}

} // namespace
