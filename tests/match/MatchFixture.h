#pragma once
// Fresh match state in a fresh program folder, and builders of match frames and configuration files.
#include "chat/SideWindows.h"
#include "controls/inode_pic.h"
#include "link/Frame.h"
#include "match/MatchView.h"
#include "match/Mod_Match.h"
#include "support/ClientState.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

// A server frame of a match command, filled field by field (little-endian numbers, GBK texts).
struct MF {
    Frame f{};
    explicit MF(int cmd) { f[3] = static_cast<uint8_t>(cmd); }
    MF& u8(int p, int v) {
        f[p] = static_cast<uint8_t>(v);
        return *this;
    }
    MF& le(int p, uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            f[p + i] = static_cast<uint8_t>(v >> (8 * i));
        return *this;
    }
    MF& u16(int p, uint32_t v) { return le(p, v, 2); }
    MF& u32(int p, uint32_t v) { return le(p, v, 4); }
    MF& text(int p, const QString& s) {
        QStringEncoder enc("GBK");
        const QByteArray b = enc.encode(s);
        for (int i = 0; i < b.size() && p + i < kFrameSize; ++i)
            f[p + i] = static_cast<uint8_t>(b[i]);
        return *this;
    }
    operator Frame&() { return f; }
};

// The frames queued for sending since the last call, oldest first.
inline std::vector<Frame> SentFrames() {
    std::vector<Frame> out;
    Frame f;
    while (TakeSendFrame(f))
        out.push_back(f);
    return out;
}

inline void Decode(MF m) {
    Mod_Match::MsgDecodeMatch(m.f);
}

// The example configuration of the match description, with "|" in the prizes of m1.
inline QByteArray ExampleConfig() {
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<config>
  <item n="2">
    <g1 id="3" na="Chip" des="a chip" un="pcs" sid="0" price="200" pricenorth="300"/>
    <g2 id="12" na="Card" des="a card" un="pcs" sid="0" price="50" pricenorth="60"/>
  </item>
  <room_chip n="2">
    <roomchipnum1 id="1" num="10"/>
    <roomchipnum2 id="other" num="5"/>
  </room_chip>
  <matchinfo n="1">
    <m1 id="101" na="Weekend Cup" rm="Saturday evening" mtype="2" ex="g:500;3:10" ut="64" utl="8"
        des="Knock-out" rl="Top half advances" pz="1;g:10000;1:5|2-3;g:5000;3:20;7:1"/>
  </matchinfo>
</config>
)");
}

class MatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClientState::Reset();
        home = ClientState::FreshProgramFolder();
        QDir(home).mkpath(QStringLiteral("match"));
        Mod_Match::initMatchData();
        TickerQueue.clear();
        MatchView = MatchViewState{};
        G_MatchType = 1;
        Talk::instance().Text1->clear();
    }
    QString WriteFile(const QString& rel, const QByteArray& bytes) {
        const QString path = QDir(home).filePath(rel);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    // Chat-log lines (each starts with one blank), joined for a simple match.
    static QStringList LogLines() {
        QStringList out;
        QListWidget* l = Talk::instance().Text1;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text().mid(1);
        return out;
    }
    QString home;
};
