// The configuration download that command 80 starts: one GET into a staging file in match/, then the
// staging file's digest, then an atomic replace of the configuration, then the load. The good copy
// stays in place until a new one has been verified. match/ is opened once at the start, and the staging
// file is made, renamed and removed through that handle only.
#include "controls/inode_pic.h"
#include "link/MainForm.h"
#include "match/MatchView.h"
#include "match/Mod_Match.h"
#include "match/Mod_Md5.h"
#include "platform/Downloader.h"
#include "platform/ResImage.h"
#include "platform/SafeFile.h"
#include "table/Image_Resource.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

qint64 g_maxBytes = Mod_Match::kMatchFileMaxBytes;
int g_timeoutMs = 30000;
// The whole transfer, however the server paces it.
int g_deadlineMs = 120000;

Downloader* g_downloader = nullptr;
// match/ as opened when the download started.
SafeFile::Folder g_folder;

Downloader& downloader() {
    if (!g_downloader) g_downloader = new Downloader();
    return *g_downloader;
}

// The name can never be a configuration's: those start with a letter, digit, "_" or "-".
const QString kStaging = QStringLiteral(".tmp.xml");

void off() {
    MatchDownloading = MatchOn = MatchListReady = 0;
}

// The operator's clue why the announced configuration did not arrive (the player sees the match buttons
// stay away, as for every failure of the download).
void say(const QString& why) {
    const QByteArray line = "match configuration not downloaded: \"" + Mod_Match::EscapedForLog(why) + "\"\n";
    std::fputs(line.constData(), stderr);
}

void failed() {
    off();
    g_folder.Remove(kStaging);
    g_folder = SafeFile::Folder();
}

void showMatchButtons() {
    if (!MainForm::exists()) return;
    MainForm& f = MainForm::instance();
    auto show = [](QWidget* w) {
        if (!w) return;
        w->show();
        w->setEnabled(true);
        w->raise();
    };
    show(f.ImgShowMatch);
    if (f.ImgOpenMatchBtn) {
        f.ImgOpenMatchBtn->setProperty("Tag", QStringLiteral("0"));
        show(f.ImgOpenMatchBtn);
        Image_Resource::LoadResPicture(470, QStringLiteral("GIF"), f.ImgOpenMatchBtn);
    }
    for (int i = 1; i <= CurMatchNum && i < CurMatch.size(); ++i) {
        const MatchCur& r = CurMatch[i];
        if (r.StratSecs && r.IsSign == 1 && r.CPstate == 1) {
            show(f.ImgShowSort);
            MatchView.sortMatchId = r.CId;
        }
    }
}

void completed(const Downloader::Result& r) {
    if (!r.ok) {
        // 404, other statuses, oversize, time-out, transfer error, a full or read-only match/: the feature
        // goes off, nothing installed.
        say(r.error);
        return failed();
    }
    if (ZoomAbort) return failed();
    if (Mod_Match::MatchFilePath(MatchFileName).isEmpty()) {
        // A later announcement named a file we refuse (it said so).
        say(QStringLiteral("the name it is to have was refused meanwhile"));
        return failed();
    }
    QByteArray staged;
    if (g_folder.Read(kStaging, g_maxBytes, &staged) != SafeFile::Found::File) {
        say(QStringLiteral("the body cannot be read back from %1").arg(kStaging));
        return failed();
    }
    if (Mod_Md5::MD5ByteArray(staged.size(), staged).compare(Md5_Server, Qt::CaseInsensitive) != 0) {
        say(QStringLiteral("its digest is not the announced one"));
        return failed();
    }
    // A folder moved away from match/ meanwhile (a link may stand there now) gets nothing installed.
    if (!g_folder.StillAtPath()) {
        say(QStringLiteral("match/ was moved away meanwhile"));
        return failed();
    }
    Mod_Match::initMatchUI();
    // The very bytes verified, loaded before they are installed: a configuration the loader refuses (it
    // says why) never replaces the copy in place, so no later announcement reads it.
    if (!Mod_Match::LoadMatchText(staged)) return failed();
    // rename(2) replaces the old copy in one step: a reader sees either the old file or the new one.
    if (!g_folder.Rename(kStaging, MatchFileName)) {
        say(QStringLiteral("cannot install it: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        AllMatchNum = 0;
        AllMatch = QVector<MatchDef>(1);
        return failed();
    }
    g_folder = SafeFile::Folder();
    MatchOn = MatchConfigLoaded = -1;
    MatchDownloading = 0;
    G_MatchType = Mod_Match::GetMatchType(G_MatchID);
    Mod_Match::ShowMainFormByMatchType();
    if (!MatchListArrived) return;
    Mod_Match::splitMatchInfo();
    int16_t page = 1;
    if (!Mod_Match::InitCurMatchShow(page)) return Mod_Match::MatchFeatureOff();
    MatchListReady = -1;
    showMatchButtons();
    Mod_Match::ShowMatchDetail(Mod_Match::PageDetailRow());
}

} // namespace

namespace Mod_Match {

void StartDownload(const QString& url) {
    downloader().Cancel();
    g_folder = Mod_Match::MatchFolder();
    if (!g_folder.IsOpen()) return off();
    downloader().SetDeadline(g_deadlineMs);
    if (!downloader().Get(QUrl(url), g_folder, kStaging, g_maxBytes, g_timeoutMs, completed)) {
        say(downloader().Refusal());
        failed();
    }
}

void CancelDownload() {
    if (g_downloader) g_downloader->Cancel();
    g_folder = SafeFile::Folder();
}

void SetDownloadLimits(qint64 maxBytes, int timeoutMs, int deadlineMs) {
    g_maxBytes = maxBytes;
    g_timeoutMs = timeoutMs;
    g_deadlineMs = deadlineMs;
}

bool DownloadRunning() {
    return g_downloader && g_downloader->Running();
}

} // namespace Mod_Match
