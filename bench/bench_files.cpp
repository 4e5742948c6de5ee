// Reading time of crafted start-up files: "jadetask.xml" nested 100 000 deep, one with 32 767 levels
// among 100 000 other elements, and a "chat.ini" of 200 000 keys read for the quick phrases. Prints
// milliseconds for each.
#include "chat/SideWindows.h"
#include "platform/ProgramFolder.h"
#include "rewards/Mod_Jadetask.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

void write(const QString& path, const QByteArray& text) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
}

double timeMs(const std::function<void()>& fn) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    ProgramFolder::SetOverride(home.path());
    const QString jade = home.filePath(QStringLiteral("jadetask.xml"));

    QByteArray deep = "<jade><rank n=\"1\">";
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    deep += "</rank></jade>";
    write(jade, deep);
    std::printf("jadetask.xml, 100000 nested elements: %.1f ms\n",
                timeMs([] { Mod_Jadetask::ReadJadeTaskXml(); }));

    QByteArray wide = "<jade><rank n=\"32767\">";
    for (int i = 0; i < 100000; ++i)
        wide += "<x/>";
    wide += "</rank><task n=\"32767\"/></jade>";
    write(jade, wide);
    std::printf("jadetask.xml, 32767 levels among 100000 elements: %.1f ms\n",
                timeMs([] { Mod_Jadetask::ReadJadeTaskXml(); }));

    QByteArray chat = "[Phrase1]\r\nnum=1000\r\n";
    for (int k = 1; k <= 1000; ++k)
        chat += QByteArray::number(k) + "=phrase\r\n";
    for (int k = 0; k < 200000; ++k)
        chat += "filler" + QByteArray::number(k) + "=x\r\n";
    chat += "[Phrase2]\r\nnum=1000\r\n";
    write(home.filePath(QStringLiteral("chat.ini")), chat);
    std::printf("chat.ini, 200000 keys, first quick phrase: %.1f ms\n", timeMs([] { huifu::instance(); }));
    return 0;
}
