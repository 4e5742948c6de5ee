/*
 * Holds three pop-ups that each exist at most once: a log of chat lines, a picker with two lists
 * of ready phrases, and the rules text. instance() builds the window on first use and then runs
 * its Form_Load, which places it or fills it from a file in the program folder; the constructors
 * leave the windows hidden. Phrases travel from chat.ini into the two lists, and a double click
 * passes list, row and text to ChatSend. Clicks and mouse moves on labels and pictures arrive
 * through small event filters owned by the widget they watch.
 */
#include "chat/SideWindows.h"

#include "chat/ChatSend.h"
#include "chat/ChatState.h"
#include "chat/Popup.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "link/TextNumber.h"
#include "link/classIniFile.h"
#include "platform/PlainText.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "platform/ResImage.h"
#include "platform/SafeFile.h"
#include "table/Image_Resource.h"
#include "ui/table/InputState.h"

#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QStringDecoder>
#include <QStyledItemDelegate>

namespace {

// Guarded pointers: they turn null when the window is destroyed by any route, including by its
// owner, so exists() stays correct and instance() builds a new one.
QPointer<Talk> g_talk;
QPointer<huifu> g_huifu;
QPointer<rule> g_rule;

const QString kGif = QStringLiteral("GIF");

// The section is read from the file once, however many phrases it holds.
void readSection(classIniFile& ini, const QString& section, QListWidget* list) {
    const IniSection sec = ini.GetIniSection(section);
    const auto num = TextToNumber(sec.Get(QStringLiteral("num")));
    // Without a readable "num" the list stays empty.
    if (!num) return;
    const double n = *num;
    // Every k adds a row, so key k is always row k - 1, the number List_DblClick passes on. With
    // num=3, keys 1 to 3 become rows 0 to 2; a larger num stops at 1000.
    for (int k = 1; k <= n && k <= 1000; ++k)
        list->addItem(sec.Get(QString::number(k)));
}

// A label with the window's background picture behind the other controls.
ResImage* background(QWidget* w, int resId, bool drag = true) {
    auto* bg = new ResImage(w);
    bg->setObjectName(QStringLiteral("Background"));
    Image_Resource::LoadResPicture(resId, kGif, bg);
    // Takes the window's present size, so the caller has to resize the window first.
    bg->setGeometry(0, 0, w->width(), w->height());
    // Puts the picture beneath its siblings, otherwise it could cover controls made earlier.
    bg->lower();
    Popup::ShapeBy(w, bg);
    if (drag) Popup::DragBy(w, bg);
    return bg;
}

// Runs fn on a left click (press and release inside) of the widget.
template <class Fn> void onClick(QWidget* w, Fn fn) {
    // Owned by w and destroyed with it. Calling onClick twice on one widget adds a second filter,
    // and both functions then run.
    struct Filter : QObject {
        Fn fn;
        Filter(QObject* p, Fn f) : QObject(p), fn(std::move(f)) {}
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() != QEvent::MouseButtonRelease) return false;
            auto* me = static_cast<QMouseEvent*>(e);
            auto* ww = static_cast<QWidget*>(o);
            // Qt sends the release to the widget that was pressed, so testing the release position
            // is enough: dragging off the widget before letting go cancels the click.
            if (me->button() == Qt::LeftButton && ww->rect().contains(me->position().toPoint())) fn();
            return false;
        }
    };
    w->installEventFilter(new Filter(w, std::move(fn)));
}

// Runs fn on every mouse move over the widget.
template <class Fn> void onMove(QWidget* w, Fn fn) {
    struct Filter : QObject {
        Fn fn;
        Filter(QObject* p, Fn f) : QObject(p), fn(std::move(f)) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseMove) fn();
            return false;
        }
    };
    // Without tracking, Qt reports moves only while a button is held, and hovering would go
    // unnoticed.
    w->setMouseTracking(true);
    w->installEventFilter(new Filter(w, std::move(fn)));
}

// Draws the log's rows without the focus frame of the current row: the newest line is current only so
// the log stays at its end, and a log has no chosen row to mark.
class LogRows : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

// A phrase list that shows each phrase whole: a phrase wider than the list wraps onto more lines, and a
// row that the bottom edge would cut is left blank until it is scrolled in.
class PhraseList : public QListWidget {
  public:
    explicit PhraseList(QWidget* parent) : QListWidget(parent) {
        setWordWrap(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Scrolling by whole items keeps the top row complete, so only the bottom row can be cut.
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    }
    // As a Windows list box keeps to whole rows: the list's height is cut to the one-line rows that fit.
    void FitWholeRows(int height) {
        // A one-line item is added just to measure the row height in the list's font, then
        // removed. The font therefore has to be set before this is called.
        auto* probe = new QListWidgetItem(QStringLiteral("短语"));
        addItem(probe);
        const int line = sizeHintForRow(count() - 1);
        delete takeItem(row(probe));
        const int frame = 2 * frameWidth();
        // With height 135, a frame of 2 and rows of 24, five rows fit and the list becomes 5 * 24
        // + 2 = 122 high. If not even one row fits, the size is left alone.
        if (line > 0 && height - frame >= line) resize(width(), (height - frame) / line * line + frame);
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        // The normal painting comes first; the blank is then laid over the cut row.
        QListWidget::paintEvent(e);
        const QRect view = viewport()->rect();
        // The item touching the last pixel line, or none when the rows end higher up.
        const QModelIndex cut = indexAt(QPoint(view.left() + 1, view.bottom()));
        if (!cut.isValid()) return;
        const QRect r = visualRect(cut);
        // A row taller than the whole list is shown as far as it goes.
        if (r.bottom() <= view.bottom() || r.top() <= view.top()) return;
        QPainter p(viewport());
        // QRect's bottom is the last line inside it, hence the + 1: a row starting at 110 in a
        // view ending at 119 needs 10 lines blanked.
        p.fillRect(QRect(view.left(), r.top(), view.width(), view.bottom() - r.top() + 1), palette().base());
    }
};

} // namespace

// ---- Talk ---------------------------------------------------------------------------------------------

Talk& Talk::instance() {
    if (!g_talk) {
        // Stored before Form_Load runs, so that a call to instance() from there would return this
        // window and not build another.
        g_talk = new Talk();
        g_talk->Form_Load();
    }
    return *g_talk;
}
bool Talk::exists() {
    return !g_talk.isNull();
}
void Talk::destroyInstance() {
    // Deleting a null pointer does nothing, so this may be called when no window exists;
    // afterwards g_talk is null by itself.
    delete g_talk;
}
Talk::Talk() {
    Popup::Make(this);
    // The name by which Popup::HideIfLoaded and Popup::CloseIfLoaded can find the window.
    setObjectName(QStringLiteral("Talk"));
    setWindowTitle(QStringLiteral("聊天"));
    resize(Popup::Tw(4800), Popup::Tw(2700));
    background(this, 2046);
    Text1 = new QListWidget(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // The view does not take ownership of a delegate, so the list is made its parent.
    Text1->setItemDelegate(new LogRows(Text1));
    Text1->setGeometry(Popup::Tw(120), Popup::Tw(240), Popup::Tw(4575), Popup::Tw(2370));
    Label1 = PlainText::Label(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Popup::Tw(120), 0, Popup::Tw(4575), Popup::Tw(255));
    Label1->setCursor(Qt::PointingHandCursor);
    onClick(Label1, [this] { Label1_Click(); });
    struct Keys : QObject {
        using QObject::QObject;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() != QEvent::KeyPress) return false;
            const int k = static_cast<QKeyEvent*>(e)->key();
            // Translates to the codes Text1_KeyDown expects: Alt is 18 and Qt's letter keys equal
            // their ASCII capitals, so C is 67. Any other key becomes 0, which clears the
            // combination.
            const int16_t code = k == Qt::Key_Alt ? 18 : (k >= Qt::Key_A && k <= Qt::Key_Z ? k : 0);
            Talk::instance().Text1_KeyDown(code, 0);
            // The list still handles the key itself, so scrolling by keyboard keeps working.
            return false;
        }
    };
    Text1->installEventFilter(new Keys(Text1));
    hide();
}
void Talk::Form_Load() {
    if (!MainForm::exists()) return;
    const MainForm& f = MainForm::instance();
    move(static_cast<int>(f.width() * 0.3), static_cast<int>(f.height() * 0.66));
}
void Talk::Label1_Click() {
    hide();
}
// Hides the log once both Alt and C have been pressed, in either order, with no other key between
// them. Only presses are reported here, so a flag stays set after its key is released.
void Talk::Text1_KeyDown(int16_t KeyCode, int16_t) {
    if (KeyCode == 18) {
        AltCKeys[0] = 1;
    } else if (KeyCode == 67) {
        AltCKeys[1] = 1;
    } else {
        AltCKeys[0] = AltCKeys[1] = 0;
    }
    if (AltCKeys[0] == 1 && AltCKeys[1] == 1) {
        // Cleared before hiding, so that the next showing starts with neither key remembered.
        AltCKeys[0] = AltCKeys[1] = 0;
        hide();
    }
}
void Talk::ShowNewest() {
    // The newest line becomes the current one without being marked: a log has no chosen row, and a
    // current row keeps the list's focus from marking the first one.
    if (Text1->count() > 0) Text1->setCurrentRow(Text1->count() - 1, QItemSelectionModel::Clear);
}
void Talk::ScrollToEnd() {
    if (Text1->count() == 0) return;
    ShowNewest();
    // The last row cannot really reach the top unless it fills the view, so this amounts to
    // scrolling as far down as the list goes.
    Text1->scrollToItem(Text1->item(Text1->count() - 1), QAbstractItemView::PositionAtTop);
}

void Talk::AddLine(const QString& text, int width) {
    ListAddWrapped(Text1, text, width);
    // One text may add several rows: if the log is full and three are added, extra is 3 and the
    // three oldest go. Below the limit extra is zero or negative and the loop does not run.
    const int extra = Text1->count() - kMaxRows;
    // takeItem hands the row over to the caller, which must delete it. The rows move up each time,
    // so index 0 is always the oldest.
    for (int i = 0; i < extra; ++i)
        delete Text1->takeItem(0);
    ShowNewest();
}

// ---- huifu --------------------------------------------------------------------------------------------

huifu& huifu::instance() {
    if (!g_huifu) {
        g_huifu = new huifu();
        g_huifu->Form_Load();
    }
    return *g_huifu;
}
bool huifu::exists() {
    return !g_huifu.isNull();
}
void huifu::destroyInstance() {
    delete g_huifu;
}
huifu::huifu() {
    Popup::Make(this);
    setObjectName(QStringLiteral("huifu"));
    setWindowTitle(QStringLiteral("短语"));
    resize(Popup::Tw(4785), Popup::Tw(2700));
    // Moving onto the background is what ends the hover look of the two tab pictures.
    onMove(background(this, 2030), [this] { Form_MouseMove(); });
    Label1 = PlainText::Label(this);
    Label1->setGeometry(Popup::Tw(120), 0, Popup::Tw(4575), Popup::Tw(255));
    Label1->setCursor(Qt::PointingHandCursor);
    onClick(Label1, [this] { Label1_Click(); });
    Picture1 = new ResImage(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(Popup::Tw(120), Popup::Tw(240), Popup::Tw(1335), Popup::Tw(255));
    Picture2 = new ResImage(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(Popup::Tw(1560), Popup::Tw(240), Popup::Tw(1215), Popup::Tw(255));
    for (int t = 1; t <= 2; ++t) {
        ResImage* p = t == 1 ? Picture1 : Picture2;
        p->setCursor(Qt::PointingHandCursor);
        // t is captured by value, since the lambda outlives the loop.
        onClick(p, [this, t] { Picture_Click(t); });
        onMove(p, [this, t] { Picture_MouseMove(t); });
    }
    QFont font(QStringLiteral("华文新魏"), 14);
    font.setPointSizeF(14.25);
    for (int l = 1; l <= 2; ++l) {
        auto* list = new PhraseList(this);
        list->setObjectName(l == 1 ? QStringLiteral("List1") : QStringLiteral("List2"));
        list->setGeometry(Popup::Tw(120), Popup::Tw(480), Popup::Tw(4575), Popup::Tw(2025));
        QPalette pal = list->palette();
        pal.setColor(QPalette::Base, QColor(192, 255, 255));
        pal.setColor(QPalette::Text, Qt::black);
        list->setPalette(pal);
        list->setFont(font);
        // Needs the font and width set above; 2025 twips are the most the list may take, and it
        // shrinks to whole rows.
        list->FitWholeRows(Popup::Tw(2025));
        QObject::connect(list, &QListWidget::itemDoubleClicked, this,
                         [this, l, list](QListWidgetItem* it) { List_DblClick(l, list->row(it)); });
        (l == 1 ? List1 : List2) = list;
    }
    List2->setToolTip(QStringLiteral("双击后发送你想说的话"));
    List2->hide();
    hide();
}
void huifu::Form_Load() {
    const QString path = ProgramFolder::File(QStringLiteral("chat.ini"));
    // Without chat.ini both lists stay empty, and the window still opens on its first tab.
    if (QFile::exists(path)) {
        classIniFile ini;
        ini.INIFileName_Let(path);
        readSection(ini, QStringLiteral("Phrase1"), List1);
        readSection(ini, QStringLiteral("Phrase2"), List2);
    }
    // Also loads the resting images of both tabs, through Form_MouseMove.
    Picture_Click(1);
}
void huifu::List_DblClick(int list, int row) {
    // Before login a double click does nothing and the window stays open.
    if (!LoggedIn) return;
    QListWidget* l = list == 1 ? List1 : List2;
    if (l->count() == 0 || row < 0 || row >= l->count()) return;
    ChatSend::SendPhrase(list, row, l->item(row)->text());
    // Hidden once the phrase has been handed over, and the focus then goes to the main window's
    // Chat control, if there is one.
    hide();
    if (MainForm::exists() && MainForm::instance().Chat) MainForm::instance().Chat->setFocus();
}
void huifu::Picture_Click(int tab) {
    // Anything other than 2 selects the first tab, so exactly one of the lists is set visible.
    CurrentTab = static_cast<int16_t>(tab == 2 ? 2 : 1);
    List1->setVisible(CurrentTab == 1);
    List2->setVisible(CurrentTab == 2);
    // Puts both tabs back to their resting image; the clicked one looks hovered again at the next
    // mouse move over it.
    Form_MouseMove();
}
void huifu::Picture_MouseMove(int tab) {
    ResImage* p = tab == 1 ? Picture1 : Picture2;
    const int hover = tab == 1 ? 851 : 853;
    // Mouse moves come in quick succession, so the image is loaded only when it is not already the
    // one shown.
    if (p->resId() != hover) Image_Resource::LoadResPicture(hover, kGif, p);
}
// Resets the tabs to 850 and 852, the counterparts of the hover images 851 and 853; it costs
// nothing when they are already at rest.
void huifu::Form_MouseMove() {
    if (Picture1->resId() != 850) Image_Resource::LoadResPicture(850, kGif, Picture1);
    if (Picture2->resId() != 852) Image_Resource::LoadResPicture(852, kGif, Picture2);
}
void huifu::Label1_Click() {
    hide();
}

// ---- rule ---------------------------------------------------------------------------------------------

rule& rule::instance() {
    if (!g_rule) {
        g_rule = new rule();
        g_rule->Form_Load();
    }
    return *g_rule;
}
bool rule::exists() {
    return !g_rule.isNull();
}
void rule::destroyInstance() {
    delete g_rule;
}
rule::rule() {
    // Opaque, unlike the other pop-ups.
    Popup::Make(this, false);
    setObjectName(QStringLiteral("rule"));
    setWindowTitle(QStringLiteral("规则"));
    resize(Popup::Tw(4980), Popup::Tw(7965));
    // Not draggable, because a click on this picture closes the window: letting go after a drag
    // would count as such a click.
    ResImage* bg = background(this, 2036, false);
    Label1 = PlainText::Label(QStringLiteral("规则"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(Popup::Tw(2085), Popup::Tw(480));
    QFont tf(QStringLiteral("MS Sans Serif"));
    tf.setPointSizeF(13.5);
    tf.setBold(true);
    Label1->setFont(tf);
    QPalette tp = Label1->palette();
    tp.setColor(QPalette::WindowText, QColor(128, 0, 0));
    Label1->setPalette(tp);
    LblInfo = PlainText::Label(this);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setGeometry(Popup::Tw(240), Popup::Tw(960), Popup::Tw(4575), Popup::Tw(6855));
    LblInfo->setWordWrap(true);
    LblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bf(QStringLiteral("MS Sans Serif"));
    bf.setPointSizeF(9.75);
    LblInfo->setFont(bf);
    // A click on the text or the background hides the window; on the title it does nothing.
    onClick(bg, [this] { hide(); });
    onClick(LblInfo, [this] { hide(); });
    hide();
}
void rule::Form_Load() {
    if (MainForm::exists()) {
        const MainForm& f = MainForm::instance();
        // Centred on the main window: at (100, 50) with size 1000 by 800, this 332 by 531 window
        // lands at (434, 184). Without a main window it is not moved.
        move(f.x() + (f.width() - width()) / 2, f.y() + (f.height() - height()) / 2);
    }
    Label1->setText(QStringLiteral("Tesmor麻将游戏规则"));
    // No layout manages the label, so it has to be resized to the new title; its left edge stays
    // where the constructor put it.
    Label1->adjustSize();
    // Read as the profile functions read: a FIFO or a device there is no rules text.
    QByteArray text;
    // The read is limited to kMaxFileBytes. Unless a regular file was found, the text label keeps
    // its empty content and the window still works.
    if (SafeFile::Read(ProgramFolder::File(QStringLiteral("rule.ini")), Profile::kMaxFileBytes, &text) ==
        SafeFile::Found::File)
        LblInfo->setText(QStringDecoder("GBK").decode(text));
}
