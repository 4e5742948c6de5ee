// The configuration download that command 80 starts: one GET into a staging file in match/, then the
// staging file's digest, then an atomic replace of the configuration, then the load. The good copy
// stays in place until a new one has been verified.
#include "controls/inode_pic.h"
#include "link/MainForm.h"
#include "match/MatchView.h"
#include "match/Mod_Match.h"
#include "match/Mod_Md5.h"
#include "platform/Downloader.h"
#include "platform/ProgramFolder.h"
#include "platform/ResImage.h"
#include "table/Image_Resource.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

qint64 g_maxBytes = Mod_Match::kMatchFileMaxBytes;
int g_timeoutMs = 30000;
// The whole transfer, however the server paces it.
int g_deadlineMs = 120000;

Downloader* g_downloader = nullptr;

Downloader& downloader() {
    if (!g_downloader) g_downloader = new Downloader();
    return *g_downloader;
}

// The name can never be a configuration's: those start with a letter, digit, "_" or "-".
QString stagingPath() {
    return QDir(ProgramFolder::Path()).filePath(QStringLiteral("match/.tmp.xml"));
}

void off() {
    MatchDownloading = MatchOn = MatchListReady = 0;
}

void failed() {
    off();
    QFile::remove(stagingPath());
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
        // 404, other statuses, oversize, time-out, transfer error: the feature goes off, nothing installed.
        return failed();
    }
    if (ZoomAbort) return failed();
    const QString target = Mod_Match::MatchFilePath(MatchFileName);
    if (target.isEmpty() || Mod_Md5::FileMD5(stagingPath()).compare(Md5_Server, Qt::CaseInsensitive) != 0)
        return failed();
    // rename(2) replaces the old copy in one step: a reader sees either the old file or the new one.
    // The folder is judged again: it may have been swapped for a link while the download ran, and then
    // nothing is renamed or removed through it.
    if (!Mod_Match::MatchFolderReady()) return off();
    if (std::rename(QFile::encodeName(stagingPath()).constData(), QFile::encodeName(target).constData()) != 0)
        return failed();
    if (!Mod_Match::checkMd5()) return failed();
    Mod_Match::initMatchUI();
    if (!Mod_Match::GetAllMatch()) return failed();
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
    if (!Mod_Match::MatchFolderReady()) return off();
    downloader().SetDeadline(g_deadlineMs);
    if (!downloader().Get(QUrl(url), stagingPath(), g_maxBytes, g_timeoutMs, completed)) failed();
}

void CancelDownload() {
    if (g_downloader) g_downloader->Cancel();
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
