// libFuzzer target: every input becomes a few 272-byte frames of the match commands 72 to 99 (byte 3
// forced into that range), fed to the match decoder one after the other, with the configuration loaded
// so that the list and round commands reach their records. It runs on the offscreen platform.
#include "match/Mod_Match.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstring>

namespace {

void setUp() {
    static int argc = 1;
    static char name[] = "fuzz_match_frame";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt tearing its GUI down in the exit handlers, after the fuzzer is done, crashes.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    static QTemporaryDir home;
    ProgramFolder::SetOverride(home.path());
    QDir(home.path()).mkpath(QStringLiteral("match"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (setUp(), true);
    (void)ready;
    Mod_Match::initMatchData();
    MatchOn = MatchListReady = MatchConfigLoaded = -1;
    MatchUrl = QStringLiteral("http://127.0.0.1/cfg.xml");
    Md5_Server = QStringLiteral("0123456789abcdef0123456789abcdef");
    for (size_t at = 0; at < size; at += kFrameSize) {
        Frame f{};
        std::memcpy(f.data(), data + at, std::min<size_t>(kFrameSize, size - at));
        f[3] = static_cast<uint8_t>(72 + f[3] % 28);
        if (f[3] == 80) f[3] = 81; // no downloads from a fuzzer
        Mod_Match::MsgDecodeMatch(f);
        Mod_Match::RefreshMatchShow();
    }
    return 0;
}
