/*
 * Shows a notice with two ways out, in a single window held by g_other. instance() builds it and
 * loads its pictures; the label starts without text, so whoever opens the window has to fill it.
 * imgCancel_Click keeps the client open and marks the game and the link as ended, while
 * imgOK_Click resets the game, clears the desk and hands over to the hall. Both unload the window.
 */
#include "link/frmOtherExit.h"

#include "link/Api.h"
#include "link/EventGuard.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/PlainText.h"
#include "platform/ResImage.h"
#include "table/Image_Resource.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"

#include <QLabel>
#include <QPointer>

namespace {

QPointer<frmOtherExit> g_other;

QWidget* owner() {
    return MainForm::exists() ? &MainForm::instance() : nullptr;
}

ResImage* button(QWidget* parent, int x, int y, std::function<void()> click) {
    auto* b = new ResImage(parent);
    b->move(x, y);
    QObject::connect(b, &ResImage::mouseReleased, parent, [click](int btn, int, int) {
        if (btn == Qt::LeftButton) EndOnFault(click);
    });
    return b;
}

} // namespace

frmOtherExit& frmOtherExit::instance() {
    if (!g_other) {
        g_other = new frmOtherExit();
        g_other->Form_Load();
    }
    return *g_other;
}

bool frmOtherExit::Loaded() {
    return !g_other.isNull();
}

void frmOtherExit::Unload() {
    if (!g_other) return;
    frmOtherExit* w = g_other.data();
    // Cleared first, so a call of instance() before the deferred deletion builds a new window
    // instead of returning the dying one.
    g_other = nullptr;
    w->hide();
    w->deleteLater(); // its own button may be the one unloading it
}

frmOtherExit::frmOtherExit() : QWidget(owner(), Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmOtherExit"));
    resize(300, 160);
    Label1 = PlainText::Label(this);
    Label1->setGeometry(20, 20, 260, 80);
    Label1->setWordWrap(true);
    imgOK = button(this, 60, 112, [this] { imgOK_Click(); });
    imgCancel = button(this, 170, 112, [this] { imgCancel_Click(); });
}

void frmOtherExit::Form_Load() {
    setWindowOpacity(200.0 / 255.0);
    for (ResImage* b : {imgOK, imgCancel}) {
        b->setStretch(true);
        b->resize(70, 30);
    }
    Image_Resource::LoadResPicture(130, QStringLiteral("GIF"), imgOK);
    Image_Resource::LoadResPicture(132, QStringLiteral("GIF"), imgCancel);
}

void frmOtherExit::imgCancel_Click() {
    StayChosen = -1;
    InGame = 0;
    LinkUp = false;
    MainForm& f = MainForm::instance();
    // Takes out just the minimized and maximized flags, which brings the window back to normal
    // size and leaves its other state flags alone.
    f.setWindowState(f.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    Unload();
}

void frmOtherExit::imgOK_Click() {
    // A leave already under way, perhaps started from another window, must not be run a second
    // time.
    if (Api::LeaveUnderWay()) return;
    Api::LeaveScope leave;
    HandStarted = 0;
    Api::ResetGame();
    NewGame::InitGameData2();
    NewGame::ClearDesk();
    Unload();
    Api::HandOverToHall();
}
