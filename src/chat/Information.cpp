/*
 * Builds the player card as a small frameless window that takes no focus, with nine captions on
 * the left and nine value labels on the right. The constructor lays out everything from twips and
 * leaves the card hidden; instance() then runs Form_Load once for the value fonts. The values
 * start without text and are filled from outside through Inf.
 */
#include "chat/Information.h"

#include "chat/Popup.h"
#include "link/MainForm.h"
#include "platform/PlainText.h"
#include "platform/ResImage.h"
#include "table/Image_Resource.h"

#include <QLabel>
#include <QPointer>

namespace {

// The table window is the card's parent and deletes it along with itself; the QPointer then turns
// null, so exists() stays right and instance() builds a new card.
QPointer<Information> g_card;

// Twips of the design to pixels.
int tw(int twips) {
    // 15 twips make one pixel and a remainder is cut off: 3300 by 4950 becomes 220 by 330.
    return twips / 15;
}

} // namespace

Information& Information::instance() {
    if (!g_card) {
        g_card = new Information();
        g_card->Form_Load();
    }
    return *g_card;
}

bool Information::exists() {
    return !g_card.isNull();
}

void Information::destroyInstance() {
    delete g_card;
}

Information::Information()
    : QWidget(MainForm::exists() ? &MainForm::instance() : nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("Information"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(tw(3300), tw(4950));
    Background = new ResImage(this);
    Background->setGeometry(rect());
    Image_Resource::LoadResPicture(2035, QStringLiteral("GIF"), Background);
    // The framed panel has rounded corners: cut to them, not drawn see-through (black without a compositor).
    Popup::ShapeBy(this, Background);
    static const char* const captions[9] = {"玩家昵称", "性    别", "所 在 地", "积    分", "会员等级",
                                            "登录次数", "掉线次数", "胜场次数", "败场次数"};
    QFont capFont(QStringLiteral("LiSu"));
    capFont.setBold(true);
    capFont.setPointSizeF(14.25);
    for (int i = 0; i < 9; ++i) {
        Label[static_cast<size_t>(i)] = PlainText::Label(QString::fromUtf8(captions[i]), this);
        Label[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        Label[static_cast<size_t>(i)]->setFont(capFont);
        // Rows are 480 twips, or 32 pixels, apart: row 0 stands at 40, row 8 at (600 + 3840) / 15
        // = 296, still inside the height of 330.
        Label[static_cast<size_t>(i)]->move(tw(i == 0 ? 330 : 360), tw(600 + 480 * i));
        Label[static_cast<size_t>(i)]->adjustSize();
        Inf[static_cast<size_t>(i)] = PlainText::Label(this);
        Inf[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Inf(%1)").arg(i));
        Inf[static_cast<size_t>(i)]->setGeometry(tw(1920), tw(600 + 480 * i), tw(1020), tw(225));
    }
    setWindowOpacity(200.0 / 255.0);
    hide();
}

void Information::Form_Load() {
    Label[4]->setText(QStringLiteral("会员等级"));
    QFont f = font();
    f.setPointSize(12);
    for (QLabel* l : Inf) {
        l->setFont(f);
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setMinimumWidth(tw(1020));
    }
}
