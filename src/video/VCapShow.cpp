/*
 * Connects the table window with the relay socket and the camera, and holds the video state the
 * table code shares. Create builds both components, routes their events to the window and prepares
 * the toolbar, viewers and timers; from then on the other functions reach them through P2PSocket1
 * and vcap and do without whichever is null. Relay and camera events pass through ToForm, mouse
 * and timer events through Guarded, so a standard exception in a handler does not reach the event
 * loop. Reset takes everything down again, windows first.
 */
#include "video/VCapShow.h"

#include "claims/CheckedCtl.h"
#include "link/ChatRecv.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/Settings.h"
#include "table/Image_Resource.h"
#include "table/SeatRec.h"
#include "video/RelaySocket.h"
#include "video/VCapDevice.h"
#include "video/frm_Video.h"

#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <cmath>
#include <memory>

P2PSocket* P2PSocket1 = nullptr;
VCap* vcap = nullptr;
int16_t RelayLoggedIn = 0;
int16_t RelayLogged = 0;
bool RemoteSeen[4] = {};
bool RemoteVideoOn[4] = {};
int16_t PeerFrameCount[4] = {};
std::vector<uint8_t> LastFrame[4];
QWidget* frm_Remote[4] = {};
int16_t ZoomSeat = 0;
bool ImCmdHover[16] = {};

namespace {

// These own the components; P2PSocket1 and vcap are plain pointers to them and must be cleared
// before the owners are reset.
std::unique_ptr<RelaySocket> g_socket;
std::unique_ptr<VCapDevice> g_camera;

// Video is never fatal: a fault inside a video event ends that event only.
template <class Fn> void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception&) {
    }
}

// Component events go to the table window while it exists.
template <class Fn> void ToForm(Fn&& fn) {
    // The window is looked up at the time of the event, so one that comes after the window is gone
    // does nothing.
    if (MainForm::exists()) Guarded([&] { fn(MainForm::instance()); });
}

// Mouse moves over the toolbar strips and the own-seat label.
class MoveFilter : public QObject {
  public:
    using QObject::QObject;
    // Returning false lets an event go on to its control, so anything but a mouse move is left
    // alone. A move over Proponeself is passed on with its position times 15 (10 becomes 150); a
    // move over any other watched control counts as one over the toolbar strip.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::MouseMove || !MainForm::exists()) return false;
        MainForm& f = MainForm::instance();
        auto* me = static_cast<QMouseEvent*>(e);
        if (o == f.Proponeself) {
            const auto x = float(me->position().x() * 15), y = float(me->position().y() * 15);
            Guarded([&] { f.Proponeself_MouseMove(me->buttons() & Qt::LeftButton ? 1 : 0, 0, x, y); });
        } else {
            Guarded([&] { f.PicLocal_MouseMove(); });
        }
        return true; // the control's own move; the table underneath does not see it
    }
};

} // namespace

namespace VCapShow {

void Create(MainForm& f) {
    // A socket or camera that already exists is kept, and its handlers below are assigned anew.
    if (!g_socket) g_socket = std::make_unique<RelaySocket>();
    if (!g_camera) g_camera = std::make_unique<VCapDevice>();
    // Only the login data is filled in here; Create itself neither logs in nor connects.
    g_socket->Ticket = UserTicket.toLatin1();
    // The relay stands beside the game server; the settings switch sets the same values again.
    g_socket->RelayHost = GameServer.host;
    g_socket->RelayPort = Settings::VideoRelayPort();
    g_socket->onLoginState = [](int16_t s) { ToForm([&](MainForm& m) { m.P2PSocket1_LoginState(s); }); };
    g_socket->onUserStateChange = [](int16_t slot, int16_t s) {
        ToForm([&](MainForm& m) { m.P2PSocket1_UserStateChange(slot, s); });
    };
    g_socket->onDataArrival = [](int16_t slot, const QByteArray& d) {
        ToForm([&](MainForm& m) { m.P2PSocket1_DataArrival(slot, d); });
    };
    g_camera->View = f.vcap1;
    g_camera->onFrameCaptured = [](const QByteArray& d) {
        ToForm([&](MainForm& m) { m.vcap1_FrameCaptured(d); });
    };
    g_camera->onCaptureFailed = [] { ToForm([](MainForm& m) { m.vcap1_CaptureFailed(); }); };
    // Published after the handlers are in place, so code that finds the pointers gets components
    // that are already wired.
    P2PSocket1 = g_socket.get();
    vcap = g_camera.get();
    // The device is opened by the first camera start, not here: asking Qt Multimedia for cameras costs
    // the start-up time and memory.

    for (int k = 1; k <= 3; ++k)
        if (Timer* t = f.Timer_Vshow(k)) t->onTimer = [&f, k] { Guarded([&] { f.Timer_Vshow_Timer(k); }); };
    // This timer is a member of f, so its handler can hold f by reference; the socket and camera
    // handlers hold nothing and go through ToForm.
    f.Timer_Zoom.onTimer = [&f] { Guarded([&] { f.Timer_Zoom_Timer(); }); };

    if (!f.Tiplbl && f.Pic1) {
        f.Tiplbl = new QLineEdit(f.Pic1);
        f.Tiplbl->setObjectName(QStringLiteral("Tiplbl"));
        f.Tiplbl->setReadOnly(true);
        f.Tiplbl->setFrame(false);
        f.Tiplbl->setFocusPolicy(Qt::NoFocus);
        f.Tiplbl->setStyleSheet(QStringLiteral("background:#ffffe0;color:black;font-size:9pt;"));
        f.Tiplbl->hide();
    }
    // Owned by the table window and deleted with it; the strips and Proponeself share this one
    // filter.
    auto* filter = new MoveFilter(&f);
    // The toolbar: four buttons in each seat's strip, at the strip's top edge.
    static const int kLeft[2][4] = {{3, 24, 45, 64}, {8, 40, 72, 104}};
    for (int k = 0; k <= 3; ++k) {
        QWidget* strip = Ctl(f.PicLocal, k);
        if (!strip) continue;
        strip->setAutoFillBackground(true);
        QPalette pal = strip->palette();
        pal.setColor(QPalette::Window, QColor(0x8a, 0x5a, 0x28));
        strip->setPalette(pal);
        strip->setMouseTracking(true);
        strip->installEventFilter(filter);
        for (int j = 0; j <= 3; ++j) {
            // Buttons are numbered through the strips: button 6 is the third one (j = 2) of seat
            // 1.
            const int i = 4 * k + j;
            ResImage* b = Ctl(f.ImCmd, i);
            if (!b) continue;
            // A widget is hidden by setParent, hence the show() further down.
            b->setParent(strip);
            b->setStretch(true);
            // Strip 0 uses the first row of kLeft, the remote seats the wider second row: button 6
            // stands at 72 times ScaleX.
            b->setGeometry(int(std::nearbyint(kLeft[k == 0 ? 0 : 1][j] * ScaleX)), 0,
                           int(std::nearbyint(16 * ScaleX)), int(std::nearbyint(14 * ScaleY)));
            b->setMouseTracking(true);
            Image_Resource::LoadResPicture(ToolbarPicture(i, false), QStringLiteral("GIF"), b);
            b->show();
            if (k > 0) {
                static const char* tips[4] = {"屏蔽", "放大", "照相", "加为好友"};
                b->setToolTip(QString::fromUtf8(tips[j]));
            }
            // A click counts on release and only inside the button, so the player can cancel it by
            // dragging off before letting go.
            QObject::connect(b, &ResImage::mouseReleased, &f, [&f, b, i](int button, int x, int y) {
                if (button == 1 && b->rect().contains(x, y)) Guarded([&] { f.ImCmd_Click(int16_t(i)); });
            });
            QObject::connect(b, &ResImage::mouseMoved, &f,
                             [&f, i](int, int, int) { Guarded([&] { f.ImCmd_MouseMove(int16_t(i)); }); });
        }
    }
    for (int k = 0; k <= 3; ++k)
        if (ResImage* s = Ctl(f.ImgShow, k)) {
            s->setToolTip(QStringLiteral("打开视频"));
            s->setCursor(Qt::PointingHandCursor);
            QObject::connect(s, &ResImage::mouseReleased, &f, [&f, s, k](int button, int x, int y) {
                if (button == 1 && s->rect().contains(x, y)) Guarded([&] { f.ImgShow_Click(int16_t(k)); });
            });
        }
    for (int k = 1; k <= 3; ++k)
        if (vshow* v = Ctl(f.vshow1, k)) {
            v->ViewSwitch1 = true;
            v->onMouseMove = [&f, k](int16_t b, int16_t s, float x, float y) {
                Guarded([&] { f.vshow1_MouseMove(int16_t(k), b, s, x, y); });
            };
        }
    if (f.vcap1) f.vcap1->ViewSwitch1 = true;
    if (f.Proponeself) {
        f.Proponeself->setMouseTracking(true);
        f.Proponeself->installEventFilter(filter);
    }
}

// Button 0 shows the album's pictures; the others take the ids of ResImCmd, whose 850 to 862 belong to
// other pictures: the toolbar's own are 1000 further on.
int ToolbarPicture(int i, bool hover) {
    // Buttons 1 to 3 use entries 1 to 3. In the remote strips the first three buttons use entries
    // 0 to 2 and the fourth entry 8; hover adds 4, except that 8 becomes 9. Button 5 thus takes
    // entry 1, or 5 under the mouse, and button 7 takes 8 or 9.
    if (i == 0) return hover ? 864 : 863;
    const int j = i < 4 ? i : i % 4 == 0 ? 0 : i % 4 == 3 ? 8 : i % 4;
    const int entry = hover ? (j == 8 ? 9 : j + 4) : j;
    return ResImCmd[size_t(entry)].toInt() + 1000;
}

frm_Video* Window(int seat, bool load) {
    if (seat < 0 || seat > 3) return nullptr;
    auto* w = qobject_cast<frm_Video*>(frm_Remote[seat]);
    // An element can hold a widget that is not a frm_Video. It is then neither replaced nor
    // returned, and the caller gets null even with load set, so the result has to be checked.
    if (!w && load && !frm_Remote[seat]) {
        w = new frm_Video(seat);
        frm_Remote[seat] = w;
    }
    return w;
}

void UnloadRemote(int k) {
    if (k < 0 || k > 3 || !frm_Remote[k]) return;
    QWidget* w = frm_Remote[k];
    w->hide();
    if (qobject_cast<frm_Video*>(w)) {
        // The element is cleared before the delete, so nothing that runs during destruction finds
        // the dying window. Another kind of widget is only closed and keeps its place in the
        // array.
        frm_Remote[k] = nullptr;
        delete w;
    } else {
        w->close();
    }
}

void ResetSlotCounts(const QString& name) {
    // A slot without a player has the id "", so an empty name would match the unbound slots.
    if (!P2PSocket1 || name.isEmpty()) return;
    for (int16_t s = 1; s <= 3; ++s)
        if (P2PSocket1->UserID(s) == name) PeerFrameCount[s] = 0;
}

bool SlotOfSeatedPlayer(int16_t slot) {
    if (!P2PSocket1) return false;
    const QString id = P2PSocket1->UserID(slot);
    // Without this test an unbound slot would match a seat whose name is empty.
    if (id.isEmpty()) return false;
    for (int k = 1; k <= 3; ++k)
        if (custom[k].name == id) return true;
    return false;
}

void PairMember(int t) {
    if (!P2PSocket1 || t < 1 || t > 3) return;
    const QString name = custom[t].name;
    if (name.isEmpty()) return;
    // The loop does not stop at a free slot, because a later one may already be bound to the name.
    // With t = 1, slots 2 and 3 free and the name bound nowhere, slot goes from 1 to 2 to 3; if
    // slot 3 holds the name, the search ends there as well.
    int16_t slot = static_cast<int16_t>(t);
    for (int16_t m = 1; m <= 3; ++m) {
        if (P2PSocket1->UserID(m) == name) {
            slot = m;
            break;
        }
        if (P2PSocket1->UserID(slot) != name && P2PSocket1->UserState(m) <= 0) slot = m;
    }
    // A slot that is already connected (10 and up) is not requested again, which makes repeated
    // calls for the same member harmless to a running connection. A slot beyond UserCount is not
    // requested either.
    if (P2PSocket1->UserState(slot) < 10 && slot <= P2PSocket1->UserCount())
        P2PSocket1->RequestUser(slot, name);
}

void Notice(const QString& text) {
    ChatRecv::ShowOnSystemLines(text);
}

void CameraStart() {
    MainForm& f = MainForm::instance();
    vshow* cam = f.vcap1;
    ResImage* tou = Ctl(f.Tou, 0);
    if (cam) cam->hide();
    if (vcap) vcap->OpenDevice();
    // Covers the avatar except for a strip of 7 scaled units at its bottom: a height of 100 at
    // scale 1 gives 93. The lower bound of 0 keeps a very small avatar from giving a negative
    // height.
    if (cam && tou)
        cam->setGeometry(tou->x(), tou->y(), tou->width(),
                         std::max(0, static_cast<int>(std::nearbyint(tou->height() - 7 * ScaleY))));
    if (f.Proponeself && cam) {
        f.Proponeself->setGeometry(cam->x() - 10, cam->y() - 10, cam->width() + 15, cam->height() + 35);
        f.Proponeself->show();
        f.Proponeself->raise();
    }
    int16_t started = 1; // no camera component: no device
    if (vcap) {
        vcap->CaptureSwitch4 = true;
        vcap->CaptureSwitch2 = true;
        vcap->CaptureOption = 2;
        vcap->CaptureSwitch1 = false;
        started = vcap->StartCapture();
    }
    if (started == 0) {
        // -1 stands for on and 0 for off; it is set only after StartCapture has answered 0.
        CameraOn = -1;
        if (QWidget* p = Ctl(f.PicLocal, 0)) p->show();
        if (cam) {
            cam->show();
            cam->raise();
        }
        // The strip's buttons sit on the camera's lower edge: the strip stays in front, as after a restart.
        if (QWidget* p = Ctl(f.PicLocal, 0)) p->raise();
    } else {
        CameraUnavailable();
    }
}

void CameraUnavailable() {
    // The state is cleared even when there is no table window whose viewer could be hidden.
    CameraOn = 0;
    if (MainForm::exists())
        if (vshow* cam = MainForm::instance().vcap1) cam->hide();
    Notice(QStringLiteral("您没有视频设备或您的视频源正在使用。"));
}

void Reset() {
    // The pop-out windows go while the components still exist. Then the shared pointers are
    // cleared before the socket and the camera are destroyed, so code that runs meanwhile sees
    // null and not a dying object.
    for (int k = 0; k < 4; ++k)
        if (qobject_cast<frm_Video*>(frm_Remote[k])) UnloadRemote(k);
    P2PSocket1 = nullptr;
    vcap = nullptr;
    g_socket.reset();
    g_camera.reset();
    RelayLoggedIn = RelayLogged = 0;
    ZoomSeat = 0;
    for (bool& h : ImCmdHover)
        h = false;
    // Widgets of another kind, which the first loop passed over, are only forgotten here, not
    // closed or deleted.
    for (int k = 0; k < 4; ++k) {
        RemoteSeen[k] = RemoteVideoOn[k] = false;
        PeerFrameCount[k] = 0;
        LastFrame[k].clear();
        frm_Remote[k] = nullptr;
    }
}

} // namespace VCapShow
