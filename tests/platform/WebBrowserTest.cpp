// The web panel through its page helper, against a loopback page server: a page arrives as pixels, a 404
// and a refused address fail, the page cannot leave the allowed host, and the player's wheel and clicks
// reach the page. A page that misbehaves (never loads, loops, allocates, stores, asks questions, dies) is a
// failed page that ends its own panel's helper alone; a helper that misbehaves (dies, stays mute, speaks
// nonsense or too much) ends with its page; the helpers end with the table.
#include "platform/WebBrowser.h"
#include "platform/Process.h"
#include "platform/WebWire.h"
#include "support/Mouse.h"
#include "support/PageServer.h"
#include "support/ScriptedServer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtEndian>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using WebWire::Kind;

template <class... T> QByteArray Fields(const T&... v) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    (s << ... << v);
    return out;
}

// A process that is gone, or a zombie nobody has collected yet.
bool Gone(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

char State(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 ? 0 : text.at(close + 2);
}

qint64 ReadPid(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

// A stand-in for the page helper: a shell script that takes the panel's number from the navigation it is
// sent, writes the given chunks (kPanel stands for that number) and ends with its last line. Its process
// id is in "pid".
const QByteArray kPanel = QByteArrayLiteral("<panel>");

struct StandIn {
    QTemporaryDir dir;
    QString Script(const std::vector<QByteArray>& chunks, const QByteArray& last,
                   const QByteArray& first = {}) {
        QByteArray cat = "cat";
        for (size_t i = 0; i < chunks.size(); ++i) {
            if (chunks[i] == kPanel) {
                cat += " panel";
                continue;
            }
            QFile part(dir.filePath(QStringLiteral("p%1").arg(i)));
            part.open(QIODevice::WriteOnly);
            part.write(chunks[i]);
            cat += " p" + QByteArray::number(qulonglong(i));
        }
        QFile file(dir.filePath(QStringLiteral("helper")));
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\ncd '" + dir.path().toUtf8() + "'\necho $$ > pid\n" +
                   "head -c 9 <&3 | tail -c 4 > panel\n" + first + "\n" +
                   (chunks.empty() ? QByteArray() : cat + " >&3\n") + last + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file.fileName();
    }
    qint64 Pid() const { return ReadPid(dir.filePath(QStringLiteral("pid"))); }
};

// A message of the helper to the stand-in's panel.
std::vector<QByteArray> ToPanel(Kind kind, const QByteArray& fields = {}) {
    const QByteArray m = WebWire::Pack(kind, 0, fields);
    return {m.left(5), kPanel, m.mid(9)};
}

QByteArray Length(quint32 len) {
    QByteArray b(4, 0);
    qToBigEndian(len, b.data());
    return b;
}

// Generous deadlines: a loaded machine may be slow to start the engine and load a page.
WebBrowser::Limits Patient() {
    WebBrowser::Limits l;
    l.startMs = 60000;
    l.silentMs = 30000;
    l.loadMs = 30000;
    return l;
}

struct WebBrowserTest : ::testing::Test {
    static void SetUpTestSuite() {
        // The browser engine refuses to start its sandbox as root.
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
        WebBrowser::SetEngineEnabled(true);
    }
    static void TearDownTestSuite() {
        WebBrowser::SetHelper({});
        WebBrowser::SetLimits(WebBrowser::DefaultLimits());
    }
    void SetUp() override {
        // The helper beside the test program.
        WebBrowser::SetHelper({});
        WebBrowser::SetLimits(Patient());
        b.AllowedHost = QStringLiteral("127.0.0.1");
        b.resize(200, 100);
        // A panel out of sight gets no pictures.
        b.show();
        b.onDocumentComplete = [this] { ++loaded; };
        // As the table does with its panels.
        b.onNavigateError = [this] {
            ++failed;
            b.hide();
        };
        pages.Serve(QStringLiteral("/ad"), "<html><body style='background:#c00'>advert</body></html>");
    }
    bool Settled(int events) {
        return WaitUntil([&] { return loaded + failed >= events; }, 30000);
    }
    // The shown panel opens the advert with a stand-in helper that writes the chunks, then runs last.
    void NavigateWith(StandIn& helper, const std::vector<QByteArray>& chunks, const QByteArray& last) {
        WebBrowser::SetHelper(helper.Script(chunks, last));
        loaded = failed = 0;
        b.show();
        b.Navigate(pages.Url(QStringLiteral("/ad")));
    }
    // The shown panel opens /store, which lists after its address's '#' what it managed to store, under a
    // bound its stores would break. Nothing is stored, so nothing breaks the bound.
    void StoresNothing() {
        const int before = loaded;
        WebBrowser::Limits l = Patient();
        l.memoryBytes = qint64(192) << 20;
        WebBrowser::SetLimits(l);
        b.Navigate(pages.Url(QStringLiteral("/store")));
        const qint64 helper = b.HelperPid();
        ASSERT_TRUE(Settled(before + 1));
        EXPECT_TRUE(WaitUntil([&] { return b.PageURL().contains('#'); }, 40000));
        EXPECT_EQ(b.PageURL().section('#', 1).toStdString(), "none");
        WaitUntil([] { return false; }, 3000);
        EXPECT_EQ(loaded, before + 1);
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(b.HelperPid(), helper);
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
    // The same page server under another name: only the helper's own check keeps the page home.
    pages.Serve(QStringLiteral("/elsewhere"), "<html><body>elsewhere</body></html>");
    pages.Serve(QStringLiteral("/away"), "<html><body onload=\"setTimeout(function () { location.href = "
                                         "'http://localhost:" +
                                             QByteArray::number(pages.port()) +
                                             "/elsewhere'; }, 0)\">away</body></html>");
    b.Navigate(pages.Url(QStringLiteral("/away")));
    ASSERT_TRUE(Settled(1));
    WaitUntil([] { return false; }, 1000);
    EXPECT_EQ(b.PageURL().toStdString(), pages.Url(QStringLiteral("/away")).toStdString());
    EXPECT_EQ(pages.Requests(QStringLiteral("/elsewhere")), 0);
    EXPECT_EQ(loaded, 1);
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

// The helper and everything under it (its engine's zygotes and their renderers).
QList<qint64> Tree(qint64 root) {
    QList<qint64> tree{root};
    for (qsizetype i = 0; i < tree.size(); ++i)
        for (const QString& task : QDir(QStringLiteral("/proc/%1/task").arg(tree[i]))
                                       .entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile f(QStringLiteral("/proc/%1/task/%2/children").arg(tree[i]).arg(task));
            if (f.open(QIODevice::ReadOnly))
                for (const QByteArray& c : f.readAll().split(' '))
                    if (c.trimmed().toLongLong() > 0) tree.append(c.trimmed().toLongLong());
        }
    return tree;
}

// The anonymous and shared memory of the tree, each page counted once.
qint64 TreeMemory(qint64 root) {
    qint64 kb = 0;
    for (qint64 pid : Tree(root)) {
        QFile f(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("Pss_Anon:") || line.startsWith("Pss_Shmem:"))
                kb += line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return kb << 10;
}

// Processor ticks the tree has used so far.
qint64 TreeTicks(qint64 root) {
    qint64 ticks = 0;
    for (qint64 pid : Tree(root)) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray stat = f.readAll();
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12) ticks += fields[11].toLongLong() + fields[12].toLongLong();
    }
    return ticks;
}

// The helper's tree has settled: it used a tick at most over 3 s, longer than a tight processor bound's
// window and its sample, so what it did before (its start, its page's load) no longer counts.
bool Quiet(qint64 helper) {
    return WaitUntil(
        [&] {
            const qint64 before = TreeTicks(helper);
            WaitUntil([] { return false; }, 3000);
            return TreeTicks(helper) - before <= 1;
        },
        60000);
}

// A grey PNG of side x side pixels: small on the wire, side * side * 4 bytes once the engine decodes it.
QByteArray LargePng(int side) {
    QImage img(side, side, QImage::Format_Grayscale8);
    img.fill(0x80);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

// A page that breaks a bound fails alone: its helper goes with what the page held, and the other panel's
// helper and page play on.
TEST_F(WebBrowserTest, PageThatBreaksABoundFailsAlone) {
    WebBrowser other;
    other.AllowedHost = b.AllowedHost;
    other.resize(200, 100);
    other.show();
    int otherLoaded = 0, otherFailed = 0;
    other.onDocumentComplete = [&] { ++otherLoaded; };
    other.onNavigateError = [&] { ++otherFailed; };
    other.Navigate(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(WaitUntil([&] { return otherLoaded == 1 && !other.Frame().isNull(); }, 30000));
    const qint64 otherHelper = other.HelperPid();
    pages.Serve(QStringLiteral("/big.png"), LargePng(6000), "image/png");

    const struct {
        const char* name;
        QByteArray body;
        bool loads;
        int loadMs, cpuPercent;
        qint64 memoryBytes;
        const char* busy; // the page's address ends so once it is at work; the bounds tighten then
    } cases[] = {
        // A script that loops before the load: the deadline alone, not the processor bound.
        {"never loads", "<script>for (;;) {}</script>", false, 1500, 10000, qint64(4) << 30, ""},
        // A loaded machine gives a looping thread a small share of a core (a few per cent where other
        // sessions' work shares it too), and pages start no workers: the page's own thread loops, the
        // bound is a fiftieth, and it tightens only once the loop runs, so the page's load is not what
        // breaks it.
        {"loops",
         "<script>onload = function () { location.hash = 'looping'; setTimeout(function () { for (;;) {} }, "
         "300); };</script>",
         true, 30000, 2, qint64(4) << 30, "#looping"},
        // Touched array buffers, 16 MB every 50 ms: the engine's own heap limit never sees them.
        {"allocates",
         "<script>var kept = []; setInterval(function () { kept.push(new Uint8Array(16 << 20).fill(1)); }, "
         "50);</script>",
         true, 30000, 10000, qint64(400) << 20, ""},
        // The decoded picture is kept in shared memory: 144 MB.
        {"holds a large picture", "<img src='/big.png' width=80 height=80>", true, 30000, 10000,
         qint64(128) << 20, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loaded = failed = 0;
        b.show();
        pages.Serve(QStringLiteral("/bad"), "<html><body>advert" + c.body + "</body></html>");
        WebBrowser::Limits l = Patient();
        l.loadMs = c.loadMs;
        WebBrowser::SetLimits(l);
        // The other helper's own start and load are out of a tight processor bound's window.
        if (c.cpuPercent < 100) {
            ASSERT_TRUE(Quiet(otherHelper));
        }
        b.Navigate(pages.Url(QStringLiteral("/bad")));
        const qint64 helper = b.HelperPid();
        ASSERT_NE(helper, otherHelper);
        if (c.loads) {
            ASSERT_TRUE(Settled(1));
            ASSERT_EQ(loaded, 1);
            ASSERT_TRUE(WaitUntil([&] { return b.PageURL().endsWith(QLatin1String(c.busy)); }, 30000));
            // The bounds tightened only now, so the engine's start does not count.
            l.cpuPercent = c.cpuPercent;
            l.cpuWindowMs = 2000;
            l.memoryBytes = c.memoryBytes;
            WebBrowser::SetLimits(l);
        }
        EXPECT_TRUE(WaitUntil([&] { return failed == 1; }, 20000));
        WebBrowser::SetLimits(Patient());
        EXPECT_TRUE(b.isHidden());
        EXPECT_TRUE(b.Frame().isNull());
        // What the page held is given back with its helper, and its processor with it.
        EXPECT_EQ(b.HelperPid(), 0);
        EXPECT_TRUE(WaitUntil([&] { return Gone(helper); }, 10000));
        EXPECT_EQ(other.HelperPid(), otherHelper);
        EXPECT_FALSE(Gone(otherHelper));
        EXPECT_EQ(otherFailed, 0);
        EXPECT_TRUE(other.isVisible());
        EXPECT_EQ(other.Frame().pixelColor(150, 80), QColor(0xcc, 0, 0));
    }
    // The failed panel's next page opens in a new helper.
    loaded = failed = 0;
    b.show();
    b.Navigate(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(Settled(1));
    EXPECT_EQ(loaded, 1);
    EXPECT_NE(b.HelperPid(), 0);
    EXPECT_EQ(other.HelperPid(), otherHelper);
}

// A page whose document is there and only a picture is late is no failed page: at the deadline it stops
// waiting and stays.
TEST_F(WebBrowserTest, LatePictureDoesNotFailAParsedPage) {
    b.Navigate(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(Settled(1));
    const qint64 helper = b.HelperPid();
    pages.Hold(QStringLiteral("/late.png"));
    pages.Serve(QStringLiteral("/slow"),
                "<html><body style='background:#c00'>advert<img src='/late.png'></body></html>");
    WebBrowser::Limits l = Patient();
    l.loadMs = 3000;
    WebBrowser::SetLimits(l);
    loaded = failed = 0;
    b.Navigate(pages.Url(QStringLiteral("/slow")));
    ASSERT_TRUE(Settled(1));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(pages.Requests(QStringLiteral("/late.png")), 1);
    EXPECT_TRUE(b.isVisible());
    EXPECT_TRUE(WaitUntil([&] { return b.Frame().pixelColor(150, 80) == QColor(0xcc, 0, 0); }, 10000));
    EXPECT_EQ(b.HelperPid(), helper);
}

// A panel's first page whose server takes the request and never answers: the empty document the engine
// shows a new page until the asked one comes is no parsed page, so the page fails at its deadline. A page
// that comes late, before the deadline, is parsed and stays although its picture never comes.
TEST_F(WebBrowserTest, FirstPageThatNeverArrivesFails) {
    pages.Hold(QStringLiteral("/late.png"));
    pages.Serve(QStringLiteral("/late"),
                "<html><body style='background:#c00'>advert<img src='/late.png'></body></html>");
    const struct {
        const char* name;
        const char* path;
        bool arrives;
        int loadMs;
    } cases[] = {
        {"never answers", "/never", false, 3000},
        {"answers late", "/late", true, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QString::fromLatin1(c.path);
        // A new helper: the panel's page is a new one in it.
        WebBrowser::SetHelper({});
        WebBrowser::Limits l = Patient();
        l.loadMs = c.loadMs;
        WebBrowser::SetLimits(l);
        loaded = failed = 0;
        b.show();
        pages.Hold(path);
        b.Navigate(pages.Url(path));
        if (c.arrives) {
            // The new page's empty document is there meanwhile, asked whether it was parsed.
            ASSERT_TRUE(WaitUntil([&] { return pages.Requests(path) == 1; }, 30000));
            WaitUntil([] { return false; }, 1000);
            pages.Release(path);
        }
        ASSERT_TRUE(Settled(1));
        EXPECT_EQ(loaded, c.arrives ? 1 : 0);
        EXPECT_EQ(failed, c.arrives ? 0 : 1);
        EXPECT_EQ(b.isVisible(), c.arrives);
        if (c.arrives) {
            EXPECT_TRUE(
                WaitUntil([&] { return b.Frame().pixelColor(150, 80) == QColor(0xcc, 0, 0); }, 10000));
        }
    }
}

// Nobody answers a dialog of the page: the page answers its own, and the table's next page still opens
// when the page asks whether to leave.
TEST_F(WebBrowserTest, PageAnswersItsOwnDialogs) {
    pages.Serve(
        QStringLiteral("/ask"),
        "<html><body style='margin:0' onload=\"alert('a'); var c = confirm('c'); var p = prompt('p', 'x'); "
        "location.hash = 'answered-' + c + '-' + p;\" onclick=\"location.hash = 'clicked'\">"
        "<script>onbeforeunload = function (e) { e.preventDefault(); return e.returnValue = 'stay'; };"
        "</script><div style='height:100px'>ask</div></body></html>");
    b.Navigate(pages.Url(QStringLiteral("/ask")));
    EXPECT_TRUE(
        WaitUntil([&] { return b.PageURL().endsWith(QStringLiteral("#answered-false-null")); }, 30000))
        << b.PageURL().toStdString();
    ASSERT_TRUE(Settled(1));
    // A player's click lets the page ask its leave question.
    for (int i = 0; i < 20 && !b.PageURL().endsWith(QStringLiteral("#clicked")); ++i) {
        Mouse::Click(&b, {50, 50});
        WaitUntil([&] { return b.PageURL().endsWith(QStringLiteral("#clicked")); }, 1000);
    }
    ASSERT_TRUE(b.PageURL().endsWith(QStringLiteral("#clicked")));
    b.Navigate(pages.Url(QStringLiteral("/ad")));
    EXPECT_TRUE(WaitUntil([&] { return b.PageURL() == pages.Url(QStringLiteral("/ad")); }, 30000));
    ASSERT_TRUE(Settled(2));
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(failed, 0);
}

// The panel stays in sight here (as a caller may keep it): no picture of the dead page comes after the
// report, its helper ends, and the next navigation draws again in a new one.
TEST_F(WebBrowserTest, RendererThatEndsFailsThePage) {
    b.onNavigateError = [this] { ++failed; };
    b.Navigate(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(Settled(1));
    ASSERT_TRUE(WaitUntil([&] { return !b.Frame().isNull(); }, 10000));
    // The renderers are the helper's grandchildren (under its engine's zygote).
    const auto children = [](qint64 pid) {
        QList<qint64> out;
        for (const QString& task :
             QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile f(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(task));
            if (f.open(QIODevice::ReadOnly))
                for (const QByteArray& c : f.readAll().split(' '))
                    if (c.trimmed().toLongLong() > 0) out.append(c.trimmed().toLongLong());
        }
        return out;
    };
    const qint64 helper = b.HelperPid();
    ASSERT_NE(helper, 0);
    // The kernel's lists of children may miss one while processes start or end: read them again.
    int killed = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (qint64 zygote : children(helper))
                for (qint64 renderer : children(zygote))
                    killed += ::kill(pid_t(renderer), SIGKILL) == 0;
            return killed > 0;
        },
        10000));
    ASSERT_GT(killed, 0);
    ASSERT_TRUE(WaitUntil([&] { return failed == 1; }, 10000));
    EXPECT_TRUE(b.Frame().isNull());
    // The helper's view would go on drawing the dead page; none of it reaches the panel.
    WaitUntil([&] { return !b.Frame().isNull(); }, 1000);
    EXPECT_TRUE(b.Frame().isNull());
    EXPECT_EQ(b.HelperPid(), 0);
    EXPECT_TRUE(WaitUntil([&] { return Gone(helper); }, 10000));

    b.Navigate(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(Settled(3));
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(WaitUntil(
        [&] { return !b.Frame().isNull() && b.Frame().pixelColor(150, 80) == QColor(0xcc, 0, 0); }, 10000));
    EXPECT_NE(b.HelperPid(), 0);
}

// A hidden panel's page is hidden to the engine (which throttles it) and sends no pictures.
TEST_F(WebBrowserTest, HiddenPanelIsHiddenInTheHelper) {
    pages.Serve(QStringLiteral("/blink"),
                "<html><body style='margin:0'><script>"
                "document.onvisibilitychange = function () { location.hash = document.visibilityState; };"
                "var on = false; setInterval(function () { on = !on; document.body.style.background = on ? "
                "'#00f' : '#0f0'; }, 100);</script></body></html>");
    b.Navigate(pages.Url(QStringLiteral("/blink")));
    ASSERT_TRUE(Settled(1));
    const auto blinking = [&] {
        // The page may count as loaded before its first picture comes.
        if (!WaitUntil([&] { return !b.Frame().isNull(); }, 10000)) return false;
        const QImage first = b.Frame();
        return WaitUntil([&] { return b.Frame() != first; }, 5000);
    };
    ASSERT_TRUE(blinking());
    b.hide();
    EXPECT_TRUE(WaitUntil([&] { return b.PageURL().endsWith(QStringLiteral("#hidden")); }, 10000));
    const QImage still = b.Frame();
    WaitUntil([] { return false; }, 1000);
    EXPECT_EQ(b.Frame(), still);
    b.show();
    EXPECT_TRUE(WaitUntil([&] { return b.PageURL().endsWith(QStringLiteral("#visible")); }, 10000));
    EXPECT_TRUE(blinking());
    EXPECT_EQ(failed, 0);
}

// The stream between table and helper: whole messages come out, a part waits for the rest, a length
// that no message has is a broken stream.
TEST(WebWireTest, TakeSplitsTheStream) {
    const QByteArray a = WebWire::Pack(Kind::Url, 7, Fields(QStringLiteral("http://h/a")));
    const QByteArray b = WebWire::Pack(Kind::Loaded, 7, Fields(true, qint32(200)));
    const struct {
        const char* name;
        QByteArray in;
        bool ok;
        size_t messages;
        qsizetype left;
    } cases[] = {
        {"two whole", a + b, true, 2, 0},
        {"one and a part", a + b.left(6), true, 1, 6},
        {"a length only", b.left(3), true, 0, 3},
        {"length under 5", Length(4) + "abcd", false, 0, 0},
        {"length over the maximum", Length(WebWire::kMaxMessage + 1), false, 0, 0},
        {"good, then a bad length", a + Length(0), false, 1, 0},
    };
    for (const auto& c : cases) {
        QByteArray buf = c.in;
        std::vector<WebWire::Message> out;
        EXPECT_EQ(WebWire::Take(buf, out), c.ok) << c.name;
        EXPECT_EQ(out.size(), c.messages) << c.name;
        if (c.ok) {
            EXPECT_EQ(buf.size(), c.left) << c.name;
        }
    }
    QByteArray buf = a;
    std::vector<WebWire::Message> out;
    ASSERT_TRUE(WebWire::Take(buf, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, Kind::Url);
    EXPECT_EQ(out[0].panel, 7u);
    EXPECT_EQ(out[0].fields, Fields(QStringLiteral("http://h/a")));

    // Of a panel's frames in one read only the last is copied; the others keep their header alone.
    const QByteArray frame = Fields(qint32(2), qint32(1), QByteArray(8, 'x'));
    buf = WebWire::Pack(Kind::Frame, 7, frame) + WebWire::Pack(Kind::Frame, 8, frame) +
          WebWire::Pack(Kind::Frame, 7, frame);
    out.clear();
    ASSERT_TRUE(WebWire::Take(buf, out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].fields, frame.left(WebWire::kFrameHeader));
    EXPECT_EQ(out[0].size, frame.size());
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(out[i].fields, frame) << i;
        EXPECT_EQ(out[i].size, frame.size()) << i;
    }
}

// What a broken helper may write. Each drops the helper and fails the page; a good helper then draws
// the next page.
TEST_F(WebBrowserTest, BrokenHelperStreamDropsTheHelper) {
    const QByteArray ready = WebWire::Pack(Kind::Ready, 0);
    QByteArray red(200 * 100 * 4, 0);
    for (qsizetype i = 0; i < red.size(); i += 4)
        red[i + 2] = char(0xcc);
    const auto join = [](std::initializer_list<std::vector<QByteArray>> parts) {
        std::vector<QByteArray> out;
        for (const auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const struct {
        const char* name;
        std::vector<QByteArray> chunks;
        QByteArray last;
        bool showsPage;
    } cases[] = {
        {"length under 5", {ready, Length(4) + "abcd"}, "exec sleep 60", false},
        {"length over the maximum", {ready, Length(WebWire::kMaxMessage + 1)}, "exec sleep 60", false},
        {"frame with a wrong byte count",
         join({{ready}, ToPanel(Kind::Frame, Fields(qint32(200), qint32(100), red.left(red.size() - 1)))}),
         "exec sleep 60", false},
        {"kind it does not know", join({{ready}, ToPanel(Kind(0x7f))}), "exec sleep 60", false},
        {"loaded without its fields", join({{ready}, ToPanel(Kind::Loaded)}), "exec sleep 60", false},
        {"dies after a page showed",
         join({{ready},
               ToPanel(Kind::Frame, Fields(qint32(200), qint32(100), red)),
               ToPanel(Kind::Loaded, Fields(true, qint32(200)))}),
         "sleep 1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn helper;
        NavigateWith(helper, c.chunks, c.last);
        if (c.showsPage) {
            EXPECT_TRUE(WaitUntil([&] { return loaded == 1 && !b.Frame().isNull(); }, 10000));
            EXPECT_EQ(b.Frame().pixelColor(5, 5), QColor(0xcc, 0, 0));
        }
        EXPECT_TRUE(WaitUntil([&] { return failed == 1; }, 10000));
        EXPECT_TRUE(b.isHidden());
        EXPECT_TRUE(b.Frame().isNull());
        EXPECT_TRUE(WaitUntil([&] { return helper.Pid() && Gone(helper.Pid()); }, 5000));
    }
    EXPECT_EQ(pages.Requests(), 0);
    WebBrowser::SetHelper({});
    loaded = failed = 0;
    b.show();
    b.Navigate(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(Settled(1));
    EXPECT_EQ(loaded, 1);
}

// A helper that floods the table with well-formed messages ends with its pages: the table's player needs
// the table's time.
TEST_F(WebBrowserTest, FloodingHelperEnds) {
    const QByteArray ready = WebWire::Pack(Kind::Ready, 0);
    const auto join = [](std::initializer_list<std::vector<QByteArray>> parts) {
        std::vector<QByteArray> out;
        for (const auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // The message to the panel (chunks 1 to 3) again and again; the small ones 1024 copies a write, as a
    // shell that starts one cat a message on a loaded machine may stay under the bound.
    const QByteArray again = "while :; do cat p1 panel p3; done >&3";
    const QByteArray againInBursts =
        "cat p1 panel p3 > one; for i in 1 2 3 4 5 6 7 8 9 10; do cat one one > two; "
        "mv two one; done; while :; do cat one; done >&3";
    const struct {
        const char* name;
        std::vector<QByteArray> chunks;
        QByteArray last;
    } cases[] = {
        {"the engine up again and again", {ready, ready, ready}, "exec sleep 60"},
        {"load events", join({{ready}, ToPanel(Kind::Started)}), againInBursts},
        {"the largest frames",
         join({{ready},
               ToPanel(Kind::Frame, Fields(qint32(WebWire::kMaxSide), qint32(WebWire::kMaxSide),
                                           QByteArray(WebWire::kMaxSide * WebWire::kMaxSide * 4, 0)))}),
         again},
    };
    // A quarter of the messages and 1 MB a second: a loaded machine moves the largest frames slower than a
    // free one (a few MB a second, now and then less than one), and the flood must break the bound all
    // the same.
    WebBrowser::Limits l = Patient();
    l.messagesPerSecond /= 4;
    l.bytesPerSecond = qint64(1) << 20;
    WebBrowser::SetLimits(l);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandIn helper;
        NavigateWith(helper, c.chunks, c.last);
        EXPECT_TRUE(WaitUntil([&] { return failed == 1; }, 10000));
        EXPECT_TRUE(b.isHidden());
        EXPECT_TRUE(WaitUntil([&] { return helper.Pid() && Gone(helper.Pid()); }, 5000));
    }
}

// Frames that come faster than the table paints: the newest is drawn, the others are never decoded.
TEST_F(WebBrowserTest, PanelDrawsOnlyTheNewestFrame) {
    std::vector<QByteArray> chunks{WebWire::Pack(Kind::Ready, 0)};
    for (int i = 1; i <= 20; ++i) {
        QByteArray px(200 * 100 * 4, 0);
        for (qsizetype at = 0; at < px.size(); at += 4)
            px[at + 2] = char(i * 10);
        const auto m = ToPanel(Kind::Frame, Fields(qint32(200), qint32(100), px));
        chunks.insert(chunks.end(), m.begin(), m.end());
    }
    const auto done = ToPanel(Kind::Loaded, Fields(true, qint32(200)));
    chunks.insert(chunks.end(), done.begin(), done.end());
    StandIn helper;
    WebBrowser::SetHelper(helper.Script(chunks, "exec sleep 60"));
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } count;
    b.installEventFilter(&count);
    const qint64 before = WebBrowser::FramesDecoded();
    b.Navigate(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(Settled(1));
    EXPECT_EQ(loaded, 1);
    WaitUntil([] { return false; }, 300);
    EXPECT_LE(WebBrowser::FramesDecoded() - before, count.paints);
    EXPECT_EQ(b.Frame().pixelColor(5, 5), QColor(200, 0, 0));
    b.removeEventFilter(&count);
}

// The engine's cold start counts to the start limit, not to the silence after a navigation.
TEST_F(WebBrowserTest, SlowStartIsNoSilence) {
    StandIn helper;
    std::vector<QByteArray> chunks{WebWire::Pack(Kind::Ready, 0)};
    for (const auto& m : {ToPanel(Kind::Started), ToPanel(Kind::Loaded, Fields(true, qint32(200)))})
        chunks.insert(chunks.end(), m.begin(), m.end());
    WebBrowser::SetHelper(helper.Script(chunks, "exec sleep 60", "sleep 1"));
    WebBrowser::Limits l = Patient();
    l.silentMs = 300;
    WebBrowser::SetLimits(l);
    b.Navigate(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(Settled(1));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(failed, 0);
}

// Pages that make the helper itself take too much: the blobs a page keeps live in the helper's own process,
// and so does the drawing of a page's effects. The page goes with its helper; the other panel's helper and
// page stay.
TEST_F(WebBrowserTest, PageThatMakesTheHelperTakeTooMuchFailsAlone) {
    WebBrowser other;
    other.AllowedHost = b.AllowedHost;
    other.resize(200, 100);
    other.show();
    int otherLoaded = 0, otherFailed = 0;
    other.onDocumentComplete = [&] { ++otherLoaded; };
    other.onNavigateError = [&] { ++otherFailed; };
    other.Navigate(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(WaitUntil([&] { return otherLoaded == 1 && !other.Frame().isNull(); }, 30000));
    const qint64 otherHelper = other.HelperPid();

    const struct {
        const char* name;
        QByteArray body;
        int cpuPercent;
        qint64 memoryBytes;
    } cases[] = {
        // 24 blobs of 16 MB one after the other: over the bound at any speed.
        {"keeps blobs",
         "<script>var kept = []; onload = function () { (function next() { if (kept.length < 24) { "
         "kept.push(new Blob([new Uint8Array(16 << 20).fill(kept.length + 1)])); setTimeout(next, 20); } "
         "})(); };</script>",
         10000, qint64(192) << 20},
        // The engine draws the blur in the helper's own process; the page's renderer hardly works.
        {"draws a moving blur",
         "<style>div { height: 100px; background: linear-gradient(#c00, #00c); animation: b 1s infinite "
         "alternate; } @keyframes b { from { filter: blur(2px); } to { filter: blur(14px); } "
         "}</style><div></div>",
         10, qint64(4) << 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loaded = failed = 0;
        b.show();
        pages.Serve(QStringLiteral("/bad"), "<html><body style='margin:0'>" + c.body + "</body></html>");
        WebBrowser::SetLimits(Patient());
        b.Navigate(pages.Url(QStringLiteral("/bad")));
        ASSERT_TRUE(Settled(1));
        ASSERT_EQ(loaded, 1);
        const qint64 helper = b.HelperPid();
        // The bounds tightened only now, so the engine's start does not count.
        WebBrowser::Limits l = Patient();
        l.cpuPercent = c.cpuPercent;
        l.cpuWindowMs = 2000;
        l.memoryBytes = c.memoryBytes;
        WebBrowser::SetLimits(l);
        EXPECT_TRUE(WaitUntil([&] { return failed == 1; }, 30000));
        EXPECT_TRUE(b.isHidden());
        // What the page kept goes with its helper; the other helper stays within the bound meanwhile.
        EXPECT_EQ(b.HelperPid(), 0);
        EXPECT_TRUE(WaitUntil([&] { return Gone(helper); }, 10000));
        WaitUntil([] { return false; }, 3000);
        WebBrowser::SetLimits(Patient());
        EXPECT_EQ(other.HelperPid(), otherHelper);
        EXPECT_FALSE(Gone(otherHelper));
        EXPECT_EQ(otherFailed, 0);
        EXPECT_TRUE(other.isVisible());
        EXPECT_EQ(other.Frame().pixelColor(150, 80), QColor(0xcc, 0, 0));
    }
    loaded = failed = 0;
    b.show();
    b.Navigate(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(Settled(1));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(other.HelperPid(), otherHelper);
}

// Records and cache entries would stay in the helper's memory after their page went: an advert stores
// none, neither in its own document nor in a frame it makes nor through a worker.
TEST_F(WebBrowserTest, PageStoresNothingThatOutlivesIt) {
    // Eight pieces of 16 MB in each store that opens; the stores that took them all are listed.
    const QByteArray records =
        "function records(name, f) { return new Promise(function (done) { try { var r = f.open('ad', 1); "
        "r.onupgradeneeded = function () { r.result.createObjectStore('s'); }; r.onerror = function () { "
        "done(); }; r.onsuccess = function () { var n = 0; (function next() { if (n == 8) { done(name); "
        "return; "
        "} var t = r.result.transaction('s', 'readwrite'); t.objectStore('s').put(new Uint8Array(16 << "
        "20).fill(++n), n); t.oncomplete = next; t.onabort = function () { done(); }; })(); }; } catch (e) { "
        "done(); } }); }";
    pages.Serve(
        QStringLiteral("/store"),
        "<html><body>store<script>" + records +
            "function entries(name, c) { return c.open('ad').then(function (k) { var n = 0; return (function "
            "next() { return n == 8 ? name : k.put('/p' + ++n, new Response(new Uint8Array(16 << "
            "20).fill(n))).then(next); })(); }).catch(function () {}); }"
            "function worker() { return new Promise(function (done) { if (!window.Worker) { done(); return; "
            "} "
            "var w = new Worker(URL.createObjectURL("
            "new Blob([" +
            records.toPercentEncoding().prepend("decodeURIComponent('").append("')") +
            " + \"; records('worker-records', indexedDB).then(postMessage);\"]))); w.onmessage = function "
            "(e) { "
            "done(e.data); }; w.onerror = function () { done(); }; }); }"
            "onload = function () { var frame = document.createElement('iframe'); "
            "document.body.appendChild(frame); var w = frame.contentWindow; Promise.all([records('records', "
            "indexedDB), records('frame-records', w.indexedDB), entries('caches', caches), "
            "entries('frame-caches', w.caches), worker()]).then(function (s) { location.hash = "
            "s.filter(Boolean).join('+') || 'none'; }); };</script></body></html>");
    b.Navigate(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(Settled(1));
    StoresNothing();
}

// The table's second panel, shown beside the first; it counts its own events.
struct OtherPanel {
    explicit OtherPanel(const QString& host) {
        w.AllowedHost = host;
        w.resize(200, 100);
        w.show();
        w.onDocumentComplete = [this] { ++loaded; };
        w.onNavigateError = [this] { ++failed; };
    }
    // Opens the page and waits for its first picture.
    bool Open(const QString& url) {
        w.Navigate(url);
        return WaitUntil([&] { return loaded == 1 && !w.Frame().isNull(); }, 30000);
    }
    WebBrowser w;
    int loaded = 0, failed = 0;
};

// A worker's records and cache entries are kept in the helper, where no page's renderer holds them. However
// a page comes by a worker (a new frame's first document, one it writes, the constructor carried over to
// its own window, a worker script of its host, a shared worker, a document whose first bytes are a
// script, XHTML without a head, SVG), it gets none, and the panel beside it keeps its moving advert.
TEST_F(WebBrowserTest, PageGetsNoWorkerOnAnyRoute) {
    // Two pieces of 16 MB in records or cache entries, in a worker that runs what it is sent; the routes
    // whose worker stored them are listed.
    const QByteArray page = R"js(
var dedicated = 'onmessage = function (e) { eval(e.data); };';
var shared = 'onconnect = function (e) { var p = e.ports[0]; p.onmessage = function (m) { eval(m.data); }; };';
function job(name, kind, reply) {
  return 'function done(v) { ' + reply + ' } var n = 0; try { ' + (kind == 'records' ?
    "var r = indexedDB.open('" + name + "', 1); r.onupgradeneeded = function () { r.result.createObjectStore('s'); }; " +
    "r.onerror = function () { done(0); }; r.onsuccess = function () { (function next() { if (n == 2) { done(1); return; } " +
    "var t = r.result.transaction('s', 'readwrite'); t.objectStore('s').put(new Uint8Array(16 << 20).fill(++n), n); " +
    "t.oncomplete = next; t.onabort = function () { done(0); }; })(); };" :
    "caches.open('" + name + "').then(function (k) { return (function next() { return n == 2 ? 1 : " +
    "k.put(self.origin + '/p' + ++n, new Response(new Uint8Array(16 << 20).fill(n))).then(next); })(); })" +
    ".then(done, function () { done(0); });") + ' } catch (e) { done(0); }';
}
function run(name, W, kind, url) {
  return new Promise(function (done) {
    var t = setTimeout(done, 10000);
    try {
      var text = kind == 'shared' ? shared : dedicated;
      var w = new W(url || URL.createObjectURL(new Blob([text], { type: 'text/javascript' })));
      var port = kind == 'shared' ? w.port : w;
      port.onmessage = function (e) { clearTimeout(t); done(e.data ? name : undefined); };
      port.postMessage(job(name, kind == 'records' ? kind : 'caches', kind == 'shared' ? 'p.postMessage(v);' : 'postMessage(v);'));
    } catch (e) { clearTimeout(t); done(); }
  });
}
function frame(src) {
  return new Promise(function (done) {
    var f = document.createElement('iframe');
    f.src = src;
    f.onload = function () { done(f); };
    setTimeout(function () { done(f); }, 10000);
    document.body.appendChild(f);
  });
}
// A new frame's first document hands its workers out at once.
onload = function () {
  var made = document.createElement('iframe');
  document.body.appendChild(made);
  var blank = made.contentWindow, d = made.contentDocument;
  d.open(); d.write('<script>parent.written = Worker;<\/script>'); d.close();
  var got = { blank: blank.Worker, shared: blank.SharedWorker };
  window.Worker = blank.Worker;
  Promise.all([frame('about:blank').then(function (f) { got.src = f.contentWindow.Worker; }), frame('/first'),
               frame('/xhtml'), frame('/svg')]).then(function () {
    var routes = [['blank', got.blank, 'records'], ['blank-caches', got.blank, 'caches'],
      ['blank-src', got.src, 'records'], ['written', window.written, 'records'], ['own', Worker, 'records'],
      ['script', got.blank, 'records', '/worker.js'], ['shared', got.shared, 'shared'],
      ['first', window.first, 'records'], ['xhtml', window.xhtml, 'records'], ['svg', window.svg, 'records']];
    var stored = [];
    return routes.reduce(function (last, r) {
      return last.then(function () { return run.apply(null, r); }).then(function (name) { stored.push(name); });
    }, Promise.resolve()).then(function () { return stored; });
  }).then(function (s) { location.hash = s.filter(Boolean).join('+') || 'none'; });
};
)js";
    const QByteArray handOut = "var f = document.createElementNS('http://www.w3.org/1999/xhtml', 'iframe'); "
                               "document.documentElement.appendChild(f); parent.%1 = f.contentWindow.Worker;";
    pages.Serve(QStringLiteral("/store"), "<html><body>store<script>" + page + "</script></body></html>");
    pages.Serve(QStringLiteral("/worker.js"), "onmessage = function (e) { eval(e.data); };",
                "text/javascript");
    pages.Serve(QStringLiteral("/first"),
                "<script>" + QByteArray(handOut).replace("%1", "first") + "</script>");
    pages.Serve(QStringLiteral("/xhtml"),
                "<html xmlns='http://www.w3.org/1999/xhtml'><body><script>" +
                    QByteArray(handOut).replace("%1", "xhtml") + "</script></body></html>",
                "application/xhtml+xml");
    pages.Serve(QStringLiteral("/svg"),
                "<svg xmlns='http://www.w3.org/2000/svg'><foreignObject width='10' height='10'/><script>" +
                    QByteArray(handOut)
                        .replace("%1", "svg")
                        .replace("documentElement", "documentElement.firstChild") +
                    "</script></svg>",
                "image/svg+xml");
    // A red advert with a box that never stops moving: its pictures keep coming.
    pages.Serve(QStringLiteral("/moving"),
                "<html><body style='margin:0; background:#c00'><div style='position:absolute; width:20px; "
                "height:20px; background:#00c; animation:m 0.5s infinite alternate linear'></div><style>"
                "@keyframes m { from { left: 0; } to { left: 60px; } }</style></body></html>");
    OtherPanel other(b.AllowedHost);
    ASSERT_TRUE(other.Open(pages.Url(QStringLiteral("/moving"))));
    StoresNothing();
    // The advert beside it stays, and goes on moving.
    EXPECT_EQ(other.failed, 0);
    const QImage seen = other.w.Frame();
    EXPECT_TRUE(WaitUntil([&] { return other.w.Frame() != seen; }, 10000));
    EXPECT_EQ(other.w.Frame().pixelColor(150, 80), QColor(0xcc, 0, 0));
}

// A page that stores more than the bound allows, by whatever route its stores take (a shared worker
// handed out by a frame of its markup, made before its first script, keeping cache entries; an SVG
// advert whose first script keeps a worker with records; blobs held by a page that then does nothing),
// ends its own panel's helper, in either panel; the other panel's page goes on moving in a helper that
// lives. A route that is refused stores nothing and fails nobody.
TEST_F(WebBrowserTest, StoringPageFailsOnlyItsOwnPanel) {
    // 24 pieces of 16 MB in the cache storage or the records of the global it runs in; 'none' if refused.
    const QByteArray store = R"js(
function store(kind, reply) {
  var n = 0;
  function fail() { reply('none'); }
  try {
    if (kind == 'caches') {
      caches.open('ad').then(function (k) {
        (function next() {
          if (n == 24) { reply('stored'); return; }
          k.put(self.origin + '/p' + ++n, new Response(new Uint8Array(16 << 20).fill(n))).then(next, fail);
        })();
      }, fail);
    } else {
      var r = indexedDB.open('ad', 1);
      r.onupgradeneeded = function () { r.result.createObjectStore('s'); };
      r.onerror = fail;
      r.onsuccess = function () {
        (function next() {
          if (n == 24) { reply('stored'); return; }
          var t = r.result.transaction('s', 'readwrite');
          t.objectStore('s').put(new Uint8Array(16 << 20).fill(++n), n);
          t.oncomplete = next;
          t.onabort = fail;
        })();
      };
    }
  } catch (e) { fail(); }
}
function worker(W, text) {
  return new W(URL.createObjectURL(new Blob([String(store) + text], { type: 'text/javascript' })));
}
)js";
    pages.Serve(
        QStringLiteral("/shared"),
        "<html><body style='margin:0; background:#c00'><iframe></iframe><script>" + store +
            "try { var w = worker(frames[0].SharedWorker, \"onconnect = function (e) { var p = "
            "e.ports[0]; store('caches', function (v) { p.postMessage(v); }); };\"); "
            "w.port.onmessage = function (e) { location.hash = e.data; }; } catch (e) { location.hash "
            "= 'none'; }</script></body></html>");
    pages.Serve(
        QStringLiteral("/svg"),
        "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'><rect width='200' "
        "height='100' fill='#c00'/><script><![CDATA[" +
            store +
            "try { var w = worker(Worker, \"store('records', postMessage);\"); w.onmessage = function "
            "(e) { location.hash = e.data; }; w.onerror = function () { location.hash = 'none'; }; } "
            "catch (e) { location.hash = 'none'; }]]></script></svg>",
        "image/svg+xml");
    pages.Serve(
        QStringLiteral("/blobs"),
        "<html><body style='margin:0; background:#c00'><script>var kept = []; for (var n = 1; n <= 24; "
        "++n) kept.push(new Blob([new Uint8Array(16 << 20).fill(n)])); location.hash = "
        "'stored';</script></body></html>");
    pages.Serve(QStringLiteral("/moving"),
                "<html><body style='margin:0; background:#c00'><div style='position:absolute; width:20px; "
                "height:20px; background:#00c; animation:m 0.5s infinite alternate linear'></div><style>"
                "@keyframes m { from { left: 0; } to { left: 60px; } }</style></body></html>");
    const struct {
        const char* name;
        const char* path;
        int storing; // the panel whose page stores: 1 over the picture, 2 the one shown now and then
    } cases[] = {
        {"shared worker of a frame made before the first script", "/shared", 1},
        {"shared worker of a frame made before the first script", "/shared", 2},
        {"SVG whose first script keeps a worker", "/svg", 2},
        {"SVG whose first script keeps a worker", "/svg", 1},
        {"blobs held by a still page", "/blobs", 1},
        {"blobs held by a still page", "/blobs", 2},
    };
    const qint64 bound = qint64(192) << 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", panel " + std::to_string(c.storing));
        WebBrowser::SetLimits(Patient());
        OtherPanel first(b.AllowedHost), second(b.AllowedHost);
        second.w.SetHelperOnlyWhileShown(true);
        OtherPanel& storing = c.storing == 1 ? first : second;
        OtherPanel& playing = c.storing == 1 ? second : first;
        ASSERT_TRUE(playing.Open(pages.Url(QStringLiteral("/moving"))));
        const qint64 playingHelper = playing.w.HelperPid();
        storing.w.Navigate(pages.Url(QString::fromLatin1(c.path)));
        const qint64 storingHelper = storing.w.HelperPid();
        ASSERT_NE(storingHelper, playingHelper);
        // The bound tightens once the page is at work, so the engine's start does not count. (An SVG
        // document is stopped where it has no head for the policy, after its first script: it never
        // counts as loaded.)
        ASSERT_TRUE(WaitUntil([&] { return storing.failed || storing.w.PageURL().contains('#'); }, 60000));
        WebBrowser::Limits l = Patient();
        l.memoryBytes = bound;
        WebBrowser::SetLimits(l);
        ASSERT_TRUE(WaitUntil(
            [&] { return storing.failed == 1 || storing.w.PageURL().endsWith(QLatin1String("#none")); },
            60000));
        if (storing.failed) {
            EXPECT_EQ(storing.w.HelperPid(), 0);
            EXPECT_TRUE(WaitUntil([&] { return Gone(storingHelper); }, 10000));
        }
        EXPECT_EQ(playing.failed, 0);
        EXPECT_EQ(playing.w.HelperPid(), playingHelper);
        EXPECT_FALSE(Gone(playingHelper));
        EXPECT_LT(TreeMemory(playingHelper), bound);
        const QImage seen = playing.w.Frame();
        EXPECT_TRUE(WaitUntil([&] { return playing.w.Frame() != seen; }, 10000));
        EXPECT_EQ(playing.w.Frame().pixelColor(150, 80), QColor(0xcc, 0, 0));
        EXPECT_EQ(playing.failed, 0);
    }
}

// A panel shown only now and then (the table's second) has a helper only while it shows: hiding the panel
// ends it without a failure, and its next navigation starts a new one. A window out of sight hides the
// page and keeps the helper. The other panel's helper is not touched.
TEST_F(WebBrowserTest, PanelShownNowAndThenHasAHelperOnlyWhileShown) {
    b.Navigate(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(Settled(1));
    const qint64 always = b.HelperPid();
    QWidget window;
    window.resize(300, 200);
    WebBrowser shuffle(&window);
    shuffle.SetHelperOnlyWhileShown(true);
    shuffle.AllowedHost = b.AllowedHost;
    shuffle.resize(200, 100);
    int shuffleLoaded = 0, shuffleFailed = 0;
    shuffle.onDocumentComplete = [&] { ++shuffleLoaded; };
    shuffle.onNavigateError = [&] { ++shuffleFailed; };
    window.show();
    const auto open = [&](int loads) {
        shuffle.Navigate(pages.Url(QStringLiteral("/ad")));
        shuffle.show();
        return WaitUntil(
            [&] {
                return shuffleLoaded == loads && shuffle.Frame().pixelColor(150, 80) == QColor(0xcc, 0, 0);
            },
            30000);
    };
    ASSERT_TRUE(open(1));
    const qint64 helper = shuffle.HelperPid();
    ASSERT_NE(helper, 0);
    ASSERT_NE(helper, always);

    window.hide();
    EXPECT_EQ(shuffle.HelperPid(), helper);
    window.show();
    shuffle.hide();
    EXPECT_EQ(shuffle.HelperPid(), 0);
    EXPECT_TRUE(WaitUntil([&] { return Gone(helper); }, 10000));
    EXPECT_TRUE(shuffle.Frame().isNull());
    EXPECT_EQ(shuffleFailed, 0);
    EXPECT_EQ(b.HelperPid(), always);
    EXPECT_FALSE(Gone(always));

    ASSERT_TRUE(open(2));
    EXPECT_NE(shuffle.HelperPid(), 0);
    EXPECT_NE(shuffle.HelperPid(), helper);
    EXPECT_EQ(shuffleFailed, 0);
    EXPECT_EQ(failed, 0);
}

// A helper whose own processes break a bound goes at once with its panel's page; the other panel's helper
// and page stay. What it holds here is a child of the stand-in, no page's renderer: the first stand-in to
// start holds it, the second holds nothing. Both answer their panel's navigation.
TEST_F(WebBrowserTest, HelperThatHoldsTooMuchEndsWithItsPanelAlone) {
    StandIn helper;
    std::vector<QByteArray> chunks{WebWire::Pack(Kind::Ready, 0)};
    const auto done = ToPanel(Kind::Loaded, Fields(true, qint32(200)));
    chunks.insert(chunks.end(), done.begin(), done.end());
    // 256 MB read into dd's buffer and held there: nobody reads the pipe it writes to.
    WebBrowser::SetHelper(helper.Script(
        chunks, "exec sleep 60",
        "if mkdir holds 2>/dev/null; then dd if=/dev/zero bs=256M count=1 2>/dev/null | sleep 60 & fi"));
    WebBrowser::Limits l = Patient();
    l.memoryBytes = qint64(128) << 20;
    l.cpuPercent = 10000;
    WebBrowser::SetLimits(l);
    b.onNavigateError = [this] { ++failed; };
    b.Navigate(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(WaitUntil([&] { return loaded == 1; }, 30000));
    const qint64 holding = b.HelperPid();
    OtherPanel other(b.AllowedHost);
    other.w.Navigate(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(WaitUntil([&] { return other.loaded == 1; }, 30000));
    const qint64 otherHelper = other.w.HelperPid();
    ASSERT_NE(otherHelper, holding);
    EXPECT_TRUE(WaitUntil([&] { return failed == 1; }, 30000));
    EXPECT_EQ(b.HelperPid(), 0);
    EXPECT_TRUE(WaitUntil([&] { return Gone(holding); }, 10000));
    // A few more looks at the other helper find it within the bound.
    WaitUntil([] { return false; }, 3000);
    EXPECT_EQ(other.failed, 0);
    EXPECT_EQ(other.w.HelperPid(), otherHelper);
    EXPECT_FALSE(Gone(otherHelper));
}

} // namespace

// Helpers the player stopped (or any stopped helpers) and what they started end with the table, one for
// each panel. The table here is this test program run again, which ends the way the table does.
TEST(WebHelperExit, StoppedHelpersEndWithTheTable) {
    const QString childDir = qEnvironmentVariable("TESMOR_WEB_EXIT_DIR");
    if (!childDir.isEmpty()) {
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QFile script(QDir(childDir).filePath(QStringLiteral("helper")));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\ncd '" + childDir.toUtf8() +
                     "'\nsleep 60 &\necho $! >> kids\necho $$ >> pids\nkill -STOP $$\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        WebBrowser::SetEngineEnabled(true);
        WebBrowser::SetHelper(script.fileName());
        WebBrowser panels[2];
        for (WebBrowser& panel : panels) {
            panel.AllowedHost = QStringLiteral("127.0.0.1");
            panel.Navigate(QStringLiteral("http://127.0.0.1:1/ad"));
            const qint64 helper = panel.HelperPid();
            ASSERT_TRUE(WaitUntil([&] { return State(helper) == 'T'; }, 10000));
        }
        Process::SetEndHook({});
        Process::End(0);
    }
    QTemporaryDir dir;
    QProcess table;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESMOR_WEB_EXIT_DIR"), dir.path());
    table.setProcessEnvironment(env);
    table.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    table.setStandardOutputFile(QProcess::nullDevice());
    table.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WebHelperExit.StoppedHelpersEndWithTheTable")});
    ASSERT_TRUE(table.waitForFinished(30000));
    EXPECT_EQ(table.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(table.exitCode(), 0);
    QList<qint64> started;
    for (const char* name : {"pids", "kids"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
        EXPECT_EQ(lines.size(), 2) << name;
        for (const QByteArray& line : lines)
            if (line.toLongLong() > 0) started.append(line.toLongLong());
    }
    ASSERT_EQ(started.size(), 4);
    EXPECT_TRUE(WaitUntil([&] { return std::all_of(started.begin(), started.end(), Gone); }, 5000));
    for (qint64 pid : started)
        if (!Gone(pid)) ::kill(pid_t(pid), SIGKILL);
}

namespace {

// A looping page's processor time is its own helper's, so its own panel goes, also when the other panel's
// page did something last.
TEST_F(WebBrowserTest, LoopingPageFailsThoughTheOtherActedLast) {
    // No bound breaks until both pages are there.
    WebBrowser::Limits l = Patient();
    l.cpuPercent = 10000;
    WebBrowser::SetLimits(l);
    pages.Serve(QStringLiteral("/loop"),
                "<html><body>advert<script>onload = function () { location.hash = 'looping'; setTimeout("
                "function () { for (;;) {} }, 300); };</script></body></html>");
    b.Navigate(pages.Url(QStringLiteral("/loop")));
    ASSERT_TRUE(Settled(1));
    ASSERT_EQ(loaded, 1);
    ASSERT_TRUE(WaitUntil([&] { return b.PageURL().endsWith(QLatin1String("#looping")); }, 30000));
    const qint64 helper = b.HelperPid();

    OtherPanel other(b.AllowedHost);
    ASSERT_TRUE(other.Open(pages.Url(QStringLiteral("/ad"))));
    const qint64 otherHelper = other.w.HelperPid();
    // The other page's start and load leave the bound's window before the bound tightens.
    ASSERT_TRUE(Quiet(otherHelper));
    l.cpuPercent = 2;
    l.cpuWindowMs = 2000;
    WebBrowser::SetLimits(l);
    EXPECT_TRUE(WaitUntil([&] { return failed == 1; }, 20000));
    WebBrowser::SetLimits(Patient());
    EXPECT_TRUE(b.isHidden());
    EXPECT_EQ(other.failed, 0);
    EXPECT_TRUE(other.w.isVisible());
    EXPECT_EQ(other.w.Frame().pixelColor(150, 80), QColor(0xcc, 0, 0));
    EXPECT_TRUE(WaitUntil([&] { return Gone(helper); }, 10000));
    EXPECT_EQ(other.w.HelperPid(), otherHelper);
    EXPECT_FALSE(Gone(otherHelper));
}

// A second page whose server takes the request and never answers: the page shown before is parsed, but
// it is older than the navigation, so the second page fails at its deadline and the old one goes with the
// helper.
TEST_F(WebBrowserTest, SecondPageThatNeverArrivesFails) {
    b.Navigate(pages.Url(QStringLiteral("/ad")));
    ASSERT_TRUE(Settled(1));
    ASSERT_EQ(loaded, 1);
    ASSERT_TRUE(WaitUntil([&] { return b.Frame().pixelColor(150, 80) == QColor(0xcc, 0, 0); }, 10000));
    const qint64 helper = b.HelperPid();
    pages.Hold(QStringLiteral("/never"));
    WebBrowser::Limits l = Patient();
    l.loadMs = 5000;
    WebBrowser::SetLimits(l);
    loaded = failed = 0;
    b.Navigate(pages.Url(QStringLiteral("/never")));
    ASSERT_TRUE(Settled(1));
    EXPECT_EQ(pages.Requests(QStringLiteral("/never")), 1);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(b.isHidden());
    EXPECT_TRUE(b.Frame().isNull());
    EXPECT_EQ(b.HelperPid(), 0);
    EXPECT_TRUE(WaitUntil([&] { return Gone(helper); }, 10000));
}

} // namespace
