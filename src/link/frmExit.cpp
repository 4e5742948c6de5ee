/*
 * Runs the table's exit dialog, which exists at most once and is held in g_exit. instance() builds
 * it on first use, ShowExitDialog picks the warning lines from CountdownAnim, InGame and
 * WatchMode, and the two picture buttons lead to pbCancel_Click or pbCloseMe_Click. Cancelling
 * just unloads the dialog. Confirming runs the leave sequence: shared state is marked as leaving,
 * the game data is reset and the desk cleared, the reconnect window and this one are unloaded, and
 * control goes to the hall.
 */
#include "link/frmExit.h"

#include "chat/SideWindows.h"
#include "claims/Score.h"
#include "link/Api.h"
#include "link/EventGuard.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "link/frmReconnect.h"
#include "match/Mod_Match.h"
#include "platform/PlainText.h"
#include "platform/ResImage.h"
#include "platform/Timer.h"
#include "rewards/Mod_Prop.h"
#include "table/Image_Resource.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"

#include <QLabel>
#include <QPointer>

namespace {

// The main form may own the dialog and delete it along with itself; the QPointer then turns null
// and instance() builds a new one.
QPointer<frmExit> g_exit;

constexpr Qt::WindowFlags kPopup = Qt::Tool | Qt::FramelessWindowHint;

QWidget* owner() {
    return MainForm::exists() ? &MainForm::instance() : nullptr;
}

// Pop-ups are translucent: alpha 200 of 255.
void translucent(QWidget* w) {
    w->setWindowOpacity(200.0 / 255.0);
}

ResImage* button(QWidget* parent, int x, int y, std::function<void()> click) {
    auto* b = new ResImage(parent);
    b->move(x, y);
    // The parent is the context object, so the connection ends with it.
    QObject::connect(b, &ResImage::mouseReleased, parent, [click](int btn, int, int) {
        if (btn == Qt::LeftButton) EndOnFault(click);
    });
    return b;
}

void centreOnTable(QWidget* w) {
    if (!MainForm::exists()) return;
    const MainForm& f = MainForm::instance();
    // With the main window at x 100 and 1000 wide, a 300 wide dialog goes to 100 + 700 / 2 = 450.
    w->move(f.x() + (f.width() - w->width()) / 2, f.y() + (f.height() - w->height()) / 2);
}

void stopCountdownAnim() {
    if (!CountdownAnim) return;
    MainForm& f = MainForm::instance();
    for (int i = 0; i <= 2; ++i)
        if (f.Picture_ani.Has(i)) f.Picture_ani[i]->hide();
    if (f.Timer_ani) {
        f.Timer_ani->setEnabled(false);
        f.Timer_ani->setProperty("Tag", QStringLiteral("0"));
    }
    CountdownAnim = 0;
}

// Unloading hides at once and deletes later: the dialog's own click may be the one unloading it.
template <class W> void unload(QPointer<W>& p) {
    if (!p) return;
    W* w = p.data();
    // Cleared before the deferred deletion, so Loaded() is false at once and instance() can build
    // a new dialog while the old one still waits to be deleted.
    p = nullptr;
    w->hide();
    w->deleteLater();
}

} // namespace

// ---- frmExit ----------------------------------------------------------------------------------------------

frmExit& frmExit::instance() {
    if (!g_exit) {
        g_exit = new frmExit();
        g_exit->Form_Load();
    }
    return *g_exit;
}

bool frmExit::Loaded() {
    return !g_exit.isNull();
}

bool frmExit::Visible() {
    return g_exit && g_exit->isVisible();
}

void frmExit::Unload() {
    unload(g_exit);
}

frmExit::frmExit() : QWidget(owner(), kPopup) {
    setObjectName(QStringLiteral("frmExit"));
    setWindowTitle(QStringLiteral("退出"));
    resize(300, 150);
    Label1 = PlainText::Label(QStringLiteral("您真的要退出吗？"), this);
    Label1->setGeometry(20, 16, 260, 22);
    Label2 = PlainText::Label(QStringLiteral("游戏正在进行，逃跑会扣分！"), this);
    Label2->setGeometry(20, 44, 260, 22);
    Label3 = PlainText::Label(QStringLiteral("游戏马上开始，请不要退出，退出会被托管扣分！"), this);
    Label3->setGeometry(20, 30, 260, 40);
    Label3->setWordWrap(true);
    Label3->hide();
    pbCloseMe = button(this, 60, 100, [this] { pbCloseMe_Click(); });
    pbCancel = button(this, 175, 100, [this] { pbCancel_Click(); });
}

void frmExit::Form_Load() {
    translucent(this);
    for (ResImage* b : {pbCloseMe, pbCancel}) {
        b->setStretch(true);
        b->resize(65, 30);
    }
    Image_Resource::LoadResPicture(130, QStringLiteral("GIF"), pbCloseMe);
    Image_Resource::LoadResPicture(132, QStringLiteral("GIF"), pbCancel);
    Label2->setVisible(InGame && !WatchMode);
}

void frmExit::ShowExitAsk() {
    Hero::instance().hide();
    Score::instance().hide();
    ShowExitDialog();
}

void frmExit::ShowExitDialog() {
    frmExit& w = instance();
    // The countdown takes precedence over InGame: its single line replaces the other two.
    if (CountdownAnim) {
        w.Label1->hide();
        w.Label2->hide();
        w.Label3->setText(QStringLiteral("游戏马上开始，请不要退出，退出会被托管扣分！"));
        w.Label3->show();
    } else {
        w.Label1->show();
        w.Label3->hide();
        if (InGame && !WatchMode) {
            w.Label2->setText(QStringLiteral("游戏正在进行，逃跑会扣分！"));
            w.Label2->show();
        } else {
            w.Label2->hide();
        }
    }
    centreOnTable(&w);
    w.show();
}

void frmExit::pbCancel_Click() {
    Unload();
}

void frmExit::pbCloseMe_Click() {
    // WaitSec below keeps processing events, so another click can arrive before this run has
    // ended; the check turns it away.
    if (Api::LeaveUnderWay()) return;
    Api::LeaveScope leave;
    MainForm& f = MainForm::instance();
    rule::destroyInstance();
    LeaveRequested = -1;
    // A panel still zooming open and a configuration still downloading stop at their next step.
    ZoomAbort = -1;
    if (Prop_GameDllState > 0 && PropDllObj) {
        // The pause comes before the game is reset and the hall takes over, and it is skipped when
        // the prop object is not in use.
        PropDllObj->UpdataMyProp(false);
        WaitSec(0.25f);
    }
    Api::exitBianma();
    if (f.Winsock1.State() == Winsock::sckConnected) {
        LinkUp = false;
        WatchdogTicks = 0;
    }
    HandStarted = 0;
    Api::ResetGame();
    NewGame::InitGameData2();
    NewGame::ClearDesk();
    Label2->hide();
    frmReconnect::Unload();
    // The object outlives this call because its deletion is deferred, so the steps after it still
    // run within a living dialog.
    Unload();
    Api::HandOverToHall();
    stopCountdownAnim();
}
