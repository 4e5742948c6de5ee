// The table window's chat controls: the chat box with its whisper, the chat-log toggles, the emoticon and
// phrase buttons, and the portrait click that arms a whisper.
#include "chat/ChatSend.h"
#include "chat/ChatState.h"
#include "chat/Popup.h"
#include "chat/SideWindows.h"
#include "chat/frmBiaoqing.h"
#include "dispatch/UserDetail.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "rewards/Mod_Prop.h"
#include "table/Image_Resource.h"
#include "table/SeatRec.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

namespace {

constexpr const char* kConnected = "chatInputConnected";

// Maps a Qt key to the key code the handlers compare with: F1 gives 112, F3 gives 114, F12 gives
// 123. Digits and letters keep Qt's value, which is their upper-case character code; a key outside
// these groups gives 0.
int16_t keyCode(const QKeyEvent* e) {
    const int k = e->key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<int16_t>(112 + (k - Qt::Key_F1));
    if (k == Qt::Key_Return || k == Qt::Key_Enter) return 13;
    if (k == Qt::Key_Backspace) return 8;
    if (k == Qt::Key_Alt) return 18;
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
        return static_cast<int16_t>(k);
    return 0;
}

// The chat box's key and focus events in the order the handlers expect them: key down, then the character.
class ChatBoxFilter : public QObject {
  public:
    using QObject::QObject;
    // Runs before the chat box handles the event itself, so the handlers see the text and caret as
    // they were before the key took effect. Chat_KeyPress relies on this to catch a Backspace
    // inside the prefix.
    bool eventFilter(QObject* o, QEvent* e) override {
        MainForm& f = MainForm::instance();
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(e);
            int16_t code = keyCode(ke), shift = 0;
            f.Chat_KeyDown(code, shift);
            // Function keys belong to the chat box's handlers alone, not also to the table's.
            if (code >= 112 && code <= 123) return true;
            // Enter and Backspace are taken from the key code, since their text lies below 32 and
            // the next test would drop it along with other control characters.
            int16_t ascii = code == 13 || code == 8 ? code : 0;
            if (!ascii && !ke->text().isEmpty() && ke->text().at(0).unicode() >= 32)
                ascii = static_cast<int16_t>(ke->text().at(0).unicode());
            if (ascii) f.Chat_KeyPress(ascii);
            // Enter stops here; other keys go on to the box, which then does the actual typing or
            // deleting.
            return code == 13;
        }
        case QEvent::FocusIn:
            f.Chat_GotFocus();
            break;
        case QEvent::FocusOut:
            f.Chat_LostFocus();
            break;
        default:
            break;
        }
        return QObject::eventFilter(o, e);
    }
};

// Clicks (left button released inside) and F1 of a list or label.
class ClickFilter : public QObject {
  public:
    ClickFilter(QObject* parent, std::function<void()> click, std::function<void(int16_t)> key = {})
        : QObject(parent), click_(std::move(click)), key_(std::move(key)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() == Qt::LeftButton &&
                static_cast<QWidget*>(o)->rect().contains(me->position().toPoint()))
                click_();
        } else if (e->type() == QEvent::KeyPress && key_) {
            key_(keyCode(static_cast<QKeyEvent*>(e)));
        }
        return QObject::eventFilter(o, e);
    }

  private:
    std::function<void()> click_;
    std::function<void(int16_t)> key_;
};

// The mark sits on the control itself, so a second call connects nothing twice, while a newly
// created control is connected again. A null control gives false, which lets callers pass one
// unchecked.
bool firstTime(QObject* o) {
    if (!o || o->property(kConnected).toBool()) return false;
    o->setProperty(kConnected, true);
    return true;
}

// Tag 1 means the hover picture is already loaded, so the stream of mouse moves loads it once. An
// unset Tag reads as 0; the picture is loaded again only after Tag has gone back to 0.
void hover(ResImage* b, int hoverId) {
    if (!b || !b->isEnabled() || b->property("Tag").toString().toInt() != 0) return;
    b->setProperty("Tag", QStringLiteral("1"));
    Image_Resource::LoadResPicture(hoverId, QStringLiteral("GIF"), b);
}

QPoint chatPopupPlace(QWidget* w) {
    return Popup::LowerTable({0.3, 0.62}, {0.27, 0.52}, ScaleX, w->pos());
}

} // namespace

// Can be called repeatedly, as each control passes firstTime before anything is attached. Filters
// are created as children of their control and connections use it as context, so both end with it.
void ChatControls::ConnectChatInput() {
    MainForm& f = MainForm::instance();
    if (f.Chat && firstTime(f.Chat)) {
        // The limit counts the whisper prefix too, as it is part of the box's text.
        f.Chat->setMaxLength(100);
        QPalette p = f.Chat->palette();
        p.setColor(QPalette::Base, Qt::black);
        p.setColor(QPalette::Text, QColor(128, 255, 255));
        f.Chat->setPalette(p);
        f.Chat->installEventFilter(new ChatBoxFilter(f.Chat));
        QObject::connect(f.Chat, &QLineEdit::textChanged, f.Chat, [] { MainForm::instance().Chat_Change(); });
    }
    if (f.Lbchat && firstTime(f.Lbchat))
        f.Lbchat->installEventFilter(new ClickFilter(f.Lbchat, [] { MainForm::instance().Lbchat_Click(); }));
    for (int16_t i = 0; i <= 1; ++i) {
        if (!f.Sysmsg.Has(i) || !firstTime(f.Sysmsg[i])) continue;
        QListWidget* l = f.Sysmsg[i];
        // A list gets its mouse events on the viewport but its keys on the list itself, hence two
        // filters; the second has an empty click function because ClickFilter calls it unchecked.
        l->viewport()->installEventFilter(new ClickFilter(l, [i] { MainForm::instance().Sysmsg_Click(i); }));
        l->installEventFilter(new ClickFilter(
            l, [] {}, [i](int16_t code) { MainForm::instance().Sysmsg_KeyDown(i, code, 0); }));
    }
    for (int16_t i = 0; i <= 3; ++i) {
        if (!f.Tou.Has(i) || !firstTime(f.Tou[i])) continue;
        QObject::connect(f.Tou[i], &ResImage::mouseReleased, f.Tou[i], [i](int button, int, int) {
            int16_t idx = i;
            if (button == 1) MainForm::instance().Tou_Click(idx);
        });
    }
    const auto button = [](ResImage* b, void (ChatControls::*click)(), void (ChatControls::*move)()) {
        if (!firstTime(b)) return;
        QObject::connect(b, &ResImage::mouseReleased, b, [b, click](int button, int x, int y) {
            if (button == 1 && b->rect().contains(x, y)) (MainForm::instance().*click)();
        });
        QObject::connect(b, &ResImage::mouseMoved, b,
                         [move](int, int, int) { (MainForm::instance().*move)(); });
    };
    button(f.imgword1, &ChatControls::imgword1_Click, &ChatControls::imgword1_MouseMove);
    button(f.imgword2, &ChatControls::imgword2_Click, &ChatControls::imgword2_MouseMove);
}

// Called before the box changes. Enter sends the line; Backspace only records the text and whether
// it hits the prefix, and Chat_Change does the rest once the character is gone. The log is emptied
// when it holds more than 100 entries.
void ChatControls::Chat_KeyPress(int16_t& KeyAscii) {
    if (!LoggedIn) return;
    MainForm& f = MainForm::instance();
    QListWidget* log = Talk::instance().Text1;
    if (log->count() > 100) log->clear();
    if (KeyAscii == 13) {
        ChatSend::SendTypedLine();
    } else if (KeyAscii == 8 && !WhisperPrefix.isEmpty() && f.Chat) {
        BackspaceText = f.Chat->text();
        const int caret = f.Chat->hasSelectedText() ? f.Chat->selectionStart() : f.Chat->cursorPosition();
        // Only a Backspace that deletes a character of the prefix drops the whisper; at the very start
        // it deletes nothing and arms nothing.
        if (caret > 0 && caret <= WhisperPrefix.size() && BackspaceText.startsWith(WhisperPrefix))
            BackspaceInPrefix = -1;
    }
}

// Second half of a Backspace inside the prefix: takes the text saved before the deletion, cuts the
// whole prefix and ends the whisper. From "你对X说: hi" with the caret at 3, "hi" stays, with the
// caret behind it.
void ChatControls::Chat_Change() {
    if (!BackspaceInPrefix) return;
    // Reset first, because setText below raises textChanged and enters this method again; that
    // inner call must return at once.
    BackspaceInPrefix = 0;
    MainForm& f = MainForm::instance();
    const QString rest = BackspaceText.mid(WhisperPrefix.size());
    WhisperPrefix.clear();
    WhisperSeat = 0;
    f.Chat->setText(rest);
    f.Chat->setCursorPosition(static_cast<int>(rest.size()));
}

// Arms a whisper to one of the other three seats; index 0 is the player's own and is ignored, as
// is a seat without a user name. Text already typed is kept: clicking B after A turns "你对A说: hi"
// into "你对B说: hi". The old prefix must be cut before WhisperPrefix is overwritten, or its length
// would be lost.
void MainForm::Tou_Click(int16_t& Index) {
    const int k = Index;
    if (!LoggedIn || k < 1 || k > 3 || Detail[k].username.isEmpty() || !Chat) return;
    const QString prefix = QStringLiteral("你对") + Detail[k].username + QStringLiteral("说: ");
    QString rest = Chat->text();
    WhisperSeat = custom[k].seat;
    // Exactly the old prefix goes, and only where it still leads the text.
    if (rest.startsWith(WhisperPrefix)) rest = rest.mid(WhisperPrefix.size());
    WhisperPrefix = prefix;
    Chat->setText(prefix + rest);
    Chat->setCursorPosition(static_cast<int>(Chat->text().size()));
    Chat->setFocus();
}

// F1 to F6 go to PropDllObj while Prop_GameDllState is above 0. F1 then also hides the table, with
// false because the key has already been passed on here.
void ChatControls::Chat_KeyDown(int16_t& KeyCode, int16_t&) {
    if (Prop_GameDllState > 0 && PropDllObj && KeyCode >= 112 && KeyCode <= 117)
        PropDllObj->SetKeyDown(KeyCode);
    if (KeyCode == 112) ChatSend::BossKey(false);
}

void ChatControls::Chat_GotFocus() {
    ChatHasFocus = -1;
}

void ChatControls::Chat_LostFocus() {
    ChatHasFocus = 0;
}

void ChatControls::Lbchat_Click() {
    ChatSend::ToolbarChatLog(true);
}

// Toggles the log like ToolbarChatLog, but without raising it, setting it to stay on top or hiding
// the phrase window.
void ChatControls::Sysmsg_Click(int16_t) {
    Talk& t = Talk::instance();
    if (!t.isHidden()) {
        t.hide();
        return;
    }
    ChatSend::PlaceTalk();
    t.show();
}

void ChatControls::Sysmsg_KeyDown(int16_t, int16_t KeyCode, int16_t) {
    if (KeyCode == 112) ChatSend::BossKey(true);
}

// Closes the log and the phrase window, then steps the picker: hidden, it opens with Pic_dynamicBQ
// showing; open with that panel, it closes; open without it, the panel comes back and the window
// stays.
void ChatControls::imgword1_Click() {
    if (Talk::exists() && Talk::instance().isVisible()) Talk::instance().hide();
    if (huifu::exists() && huifu::instance().isVisible()) huifu::instance().hide();
    frmBiaoqing& b = frmBiaoqing::instance();
    if (b.isHidden()) {
        b.move(chatPopupPlace(&b));
        b.Pic_dynamicBQ->show();
        b.Img_dd->setEnabled(false);
        Image_Resource::LoadResPicture(768, QStringLiteral("GIF"), b.Img_dd);
        b.show();
        b.raise();
    } else if (b.Pic_dynamicBQ->isVisible()) {
        b.hide();
    } else {
        b.Pic_dynamicBQ->show();
    }
}

// Counterpart of imgword1_Click for the phrase window: log and picker are hidden first, so that
// the three do not stay open together. Place and both pictures are set anew at each opening,
// before show().
void ChatControls::imgword2_Click() {
    if (Talk::exists() && Talk::instance().isVisible()) Talk::instance().hide();
    if (frmBiaoqing::exists() && frmBiaoqing::instance().isVisible()) frmBiaoqing::instance().hide();
    huifu& h = huifu::instance();
    if (h.isHidden()) {
        h.move(chatPopupPlace(&h));
        Image_Resource::LoadResPicture(850, QStringLiteral("GIF"), h.Picture1);
        Image_Resource::LoadResPicture(852, QStringLiteral("GIF"), h.Picture2);
        h.show();
        h.raise();
    } else {
        h.hide();
    }
}

void ChatControls::imgword1_MouseMove() {
    hover(MainForm::instance().imgword1, 662);
}

void ChatControls::imgword2_MouseMove() {
    hover(MainForm::instance().imgword2, 666);
}
