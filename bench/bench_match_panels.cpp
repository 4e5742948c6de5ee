// Opening the match panel on configurations within the loader's cap whose texts are as long as it lets
// them be: a fee of one 29-character goods name in 63 000 pieces, prize lines of jade rewards of 1e307 (and
// of the largest amount a file may name), and a 250 000-character match name, description and rules; the
// example configuration beside them. For each: the announcement with the load of the copy, the press of the
// match button (the list page, the detail of its first match and the ten steps of the zoom, 200 ms of which
// are the zoom's own pace), and one paint of the open panel (best of five). Milliseconds.
#include "link/Frame.h"
#include "link/MainForm.h"
#include "match/MatchPanels.h"
#include "match/Mod_Match.h"
#include "match/Mod_Md5.h"
#include "support/ClientState.h"
#include "table/Image_Resource.h"
#include "table/NewGame.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

constexpr uint32_t kStart = 1700000000;

double timeMs(const std::function<void()>& fn) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

Frame frame(int cmd) {
    Frame f{};
    f[3] = static_cast<uint8_t>(cmd);
    return f;
}

void put32(Frame& f, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        f[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void putText(Frame& f, int at, const QByteArray& s) {
    for (int i = 0; i < s.size() && at + i < kFrameSize; ++i)
        f[at + i] = static_cast<uint8_t>(s[i]);
}

// One goods (id 9) and match 101 with the given texts.
QByteArray config(const QByteArray& goodsName, const QByteArray& na, const QByteArray& des, const QByteArray& rl,
                  const QByteArray& ex, const QByteArray& pz) {
    return "<config><item n=\"1\"><g1 id=\"9\" na=\"" + goodsName +
           "\" un=\"\" price=\"1\"/></item><matchinfo n=\"1\"><m1 id=\"101\" na=\"" + na +
           "\" rm=\"\" mtype=\"1\" ut=\"64\" utl=\"4\" des=\"" + des + "\" rl=\"" + rl + "\" ex=\"" + ex +
           "\" pz=\"" + pz + "\"/></matchinfo></config>";
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QByteArray example = config("Chip", "Weekend Cup", "Knock-out", "Top half advances", "g:500;9:10",
                                      "1;g:10000;1:5|2-3;g:5000;9:20");
    const QByteArray longText(250000 / 3, 'w');
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"the example", example},
        {"a 29-character goods name in 63000 fee pieces",
         config(QByteArray(29, 'n'), "Cup", "", "", QByteArray("9:1;").repeated(63000), "1;g:1")},
        {"31000 jade rewards of 1e307 in one prize line",
         config("Chip", "Cup", "", "", "g:1", "1;" + QByteArray("1:1e307;").repeated(31000))},
        {"19000 jade rewards of 2147483647 in one prize line",
         config("Chip", "Cup", "", "", "g:1", "1;" + QByteArray("1:2147483647;").repeated(19000))},
        {"an 83000-character name, description and rules", config("Chip", longText, longText, longText, "g:1",
                                                                   "1;g:1")},
    };
    for (const auto& c : cases) {
        ClientState::Reset();
        const QString home = ClientState::FreshProgramFolder();
        QDir(home).mkpath(QStringLiteral("match"));
        Mod_Match::initMatchData();
        MainForm& f = MainForm::instance();
        Image_Resource::InitResIds();
        NewGame::InitDeskLayout();
        f.show();
        const QString path = QDir(home).filePath(QStringLiteral("match/cfg.xml"));
        {
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly)) return 1;
            out.write(c.text);
        }
        Frame announce = frame(80);
        putText(announce, 16, Mod_Md5::FileMD5(path).toLatin1());
        putText(announce, 48, "http://127.0.0.1:9/cfg.xml");
        const double load = timeMs([&] { Mod_Match::MsgDecodeMatch(announce); });
        Frame open = frame(82);
        open[16] = 1;
        put32(open, 17, 101);
        put32(open, 21, kStart);
        put32(open, 25, 1800);
        open[29] = 5;
        Mod_Match::MsgDecodeMatch(open);
        ServerTime = kStart - 100;
        Frame mine = frame(74);
        mine[16] = 1;
        put32(mine, 17, 101);
        put32(mine, 21, kStart);
        mine[25] = 2;
        Mod_Match::MsgDecodeMatch(mine);
        MatchListPanel* p = Mod_Match::ListPanel();
        if (!MatchOn || !p) {
            std::printf("match panel, %s (%lld bytes): refused, announcement %.1f ms\n", c.what,
                        static_cast<long long>(c.text.size()), load);
            continue;
        }
        const double press = timeMs([] { Mod_Match::ImgShowMatch_MouseDown(); });
        double paint = 1e9;
        for (int k = 0; k < 5 && p->isVisible(); ++k)
            paint = std::min(paint, timeMs([p] { p->repaint(); }));
        std::printf("match panel, %s (%lld bytes): announcement %.1f ms, press %.1f ms, paint %.1f ms\n",
                    c.what, static_cast<long long>(c.text.size()), load, press, paint);
        Mod_Match::ImgCloseList_Click(0);
    }
    ClientState::Reset();
    return 0;
}
