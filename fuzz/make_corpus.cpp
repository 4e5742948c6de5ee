// fuzz_corpus DIR [HANDS]: plays whole hands on the practice table, the client's seat answered by its
// deadlines, and writes what the client would receive as seed inputs of fuzz_dispatch: the login and
// seating, then windows of each hand alone and behind the seating, in play, robot and watch mode, and a
// few crafted from them.
#include "Table.h"
#include "Wire.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>

namespace {

QByteArray bytes(const std::vector<Wire::Frame>& frames, size_t from, size_t to) {
    QByteArray out;
    for (size_t i = from; i < to && i < frames.size(); ++i)
        out.append(reinterpret_cast<const char*>(frames[i].data()), Wire::kSize);
    return out;
}

void write(const QDir& dir, const QString& name, char mode, const QByteArray& body) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(QByteArray(1, mode) + body);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_corpus DIR [HANDS]\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    dir.mkpath(QStringLiteral("."));
    Table::Options o;
    o.seed = 7;
    o.hands = argc > 2 ? std::atoi(argv[2]) : 6;
    o.timeScale = 0;
    o.autoStart = true;
    o.promptSeconds = 1;
    o.graceMs = 0;
    Table table(o);
    std::vector<Wire::Frame> frames{Wire::LoginReply(true, o.promptSeconds)};
    std::vector<size_t> handStarts;
    table.toClient = [&](const Wire::Frame& f) {
        if (f[3] == 41) handStarts.push_back(frames.size());
        frames.push_back(f);
    };
    int64_t now = 0;
    table.SetClientLinked(true, now);
    table.Seat(now);
    while (table.phase() != Table::Phase::Finished && now < 3600000) {
        now = std::max(now + 1, table.NextWake());
        table.Advance(now);
    }
    handStarts.push_back(frames.size());
    // Short inputs keep the fuzzer fast: the login and seating, then windows of a hand's frames, alone
    // and behind the seating.
    const size_t seating = handStarts.front();
    constexpr size_t kWindow = 12;
    int n = 0;
    for (const char mode : {'\0', '\1', '\2'}) {
        write(dir, QStringLiteral("seating-%1").arg(int(mode)), mode, bytes(frames, 0, seating));
        ++n;
        for (size_t h = 0; h + 1 < handStarts.size(); ++h)
            for (size_t at = handStarts[h]; at < handStarts[h + 1]; at += kWindow) {
                const QByteArray part = bytes(frames, at, std::min(at + kWindow, handStarts[h + 1]));
                const QString name = QStringLiteral("hand%1-at%2-%3").arg(h).arg(at).arg(int(mode));
                write(dir, name, mode, part);
                write(dir, QStringLiteral("seated-") + name, mode, bytes(frames, 0, seating) + part);
                n += 2;
            }
    }
    // The seating, the first hand's start and what the client's seat was dealt, drew and threw up to one of
    // its prompts, then a snapshot of its own seat (a pung, no new hand before it) and that prompt: the shape
    // that once ended the client when the prompt's time ran out. Short, so that the fuzzer's budget of
    // ticks reaches the prompt's time-out.
    const uint8_t me = Table::Bit(o.clientSeat);
    int prompts = 0;
    QByteArray kept = bytes(frames, 0, seating);
    for (size_t i = handStarts.front(); i < handStarts[1] && prompts < 4; ++i) {
        const Wire::Frame& f = frames[i];
        const QByteArray one(reinterpret_cast<const char*>(f.data()), Wire::kSize);
        if (f[3] == 41 || f[3] == 4 || ((f[3] == 1 || f[3] == 2 || f[3] == 5) && f[6] == me)) kept += one;
        if (f[3] != Wire::kPrompt || f[6] != me) continue;
        Wire::Frame snap = Wire::Make(40, me, 0, 30, 0, 0);
        for (int k = 0; k < 3; ++k) {
            snap[size_t(16 + 2 * k)] = 0x20;
            snap[size_t(17 + 2 * k)] = 0x81;
        }
        const QByteArray body =
            kept + QByteArray(reinterpret_cast<const char*>(snap.data()), Wire::kSize) + one;
        write(dir, QStringLiteral("snapshot-over-hand-%1").arg(prompts++), '\0', body);
        ++n;
    }
    std::printf("fuzz_corpus: %zu frames, %zu hands, %d inputs in %s\n", frames.size(), handStarts.size() - 1,
                n, argv[1]);
    return 0;
}
