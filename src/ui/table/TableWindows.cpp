/*
 * Hides, places and toggles the windows around the table for its handlers. Windows are looked up
 * by name or reached through their single instance, and positions are worked out from the main
 * form and its table panel Pic1. Nothing is stored here: each call reads the present state of the
 * form, the windows and the plug-in.
 */
#include "ui/table/TableWindows.h"

#include "chat/SideWindows.h"
#include "claims/Score.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/frmExit.h"
#include "rewards/Mod_Prop.h"

#include <QApplication>
#include <QString>

namespace TableWindows {

void HideAll(std::initializer_list<const char*> names) {
    for (const char* n : names) {
        const QString name = QString::fromLatin1(n);
        // Score and Hero are asked through exists() first, so instance() is not called for one
        // that is not there.
        if (name == QLatin1String("Score")) {
            if (Score::exists()) Score::instance().hide();
            continue;
        }
        if (name == QLatin1String("Hero")) {
            if (Hero::exists()) Hero::instance().hide();
            continue;
        }
        // The search does not stop at a match: windows sharing the name are all hidden, and then a
        // panel of that name inside Pic1 as well.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) w->hide();
        if (MainForm::exists() && MainForm::instance().Pic1)
            if (QWidget* panel = MainForm::instance().Pic1->findChild<QWidget*>(name))
                if (panel->isVisible()) panel->hide();
    }
}

void ShowChatLog() {
    MainForm& f = MainForm::instance();
    Talk& t = Talk::instance();
    const QPoint origin = f.pos() + (f.Pic1 ? f.Pic1->pos() : QPoint());
    const QSize table = f.Pic1 ? f.Pic1->size() : f.size();
    // Below full scale the offsets are shares of the whole form, otherwise of the table: a table
    // 1000 wide puts the log 300 to the right of its left edge.
    if (ScaleY < 1.0f)
        t.move(origin.x() + static_cast<int>(0.22 * f.width()),
               origin.y() + static_cast<int>(0.6 * f.height()));
    else
        t.move(origin.x() + static_cast<int>(0.3 * table.width()),
               origin.y() + static_cast<int>(0.66 * table.height()));
    // Qt hides a window when its flags change, so show() has to come after this.
    t.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    t.show();
    t.raise();
}

void OfferToolbar() {
    if (!MainForm::exists()) return;
    MainForm& f = MainForm::instance();
    // A spectator's start/continue takes no press, so it stays dimmed.
    for (int i = 0; i <= 2; ++i)
        if (f.AnNiu.Has(i)) f.AnNiu[i]->setEnabled(i != 2 || !WatchMode);
}

void ToggleExit(bool closeSheets) {
    NotifyBank();
    if (frmExit::Visible())
        frmExit::instance().hide();
    else if (closeSheets)
        frmExit::ShowExitAsk();
    else
        frmExit::ShowExitDialog();
}

void NotifyBank() {
    if (Prop_GameDllState > 0 && PropDllObj) PropDllObj->setbankstate(2);
}

} // namespace TableWindows
