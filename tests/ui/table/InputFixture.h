/*
 * Drives table widgets with synthetic mouse input and reads back the frames that result. Prompt
 * sets the program's shared prompt state and buttons, a test then clicks through Send, and Kind
 * and V decode the reply.
 */
#pragma once
// Real mouse events on the offscreen table window, and the operation prompt as the dispatcher opens it.
#include "claims/TableFixture.h"
#include "ui/table/TablePass.h"

#include <QApplication>
#include <QMouseEvent>

class InputFixture : public TableFixture {
  protected:
    static void Send(QWidget* w, QEvent::Type type, Qt::MouseButton b, QPoint at = {5, 5}) {
        // A press counts its own button as held, but a release or move reports none, so Hover is
        // not taken for a drag.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(b) : Qt::NoButton;
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), b, held, Qt::NoModifier);
        // Delivery is synchronous, so the event can live on the stack.
        QApplication::sendEvent(w, &e);
    }
    static void Click(QWidget* w, Qt::MouseButton b = Qt::LeftButton) {
        Send(w, QEvent::MouseButtonPress, b);
        Send(w, QEvent::MouseButtonRelease, b);
    }
    static void Hover(QWidget* w) { Send(w, QEvent::MouseMove, Qt::NoButton); }

    // The operation prompt for the local seat: kind bits as the server offers them.
    static void Prompt(int bits) {
        MainForm& f = F();
        opSent = 0;
        ClaimPhase = 0;
        gangMask = static_cast<int16_t>(bits);
        // One button serves all three kong kinds, so any of their bits enables it.
        const int button[5] = {kClaimChow, kClaimPung, kClaimKong | kClaimConcealedKong | kClaimAddedKong,
                               kClaimWin, kClaimPass};
        for (int i = 0; i <= 4; ++i) {
            OpFlags[i] = (bits & button[i]) ? 2 : 0;
            f.Operation[i]->setEnabled(OpFlags[i] == 2);
            f.Operation[i]->setVisible(OpFlags[i] == 2);
        }
        MyTurn = -1;
        MayDiscard = TablePass::MustDiscard() ? -1 : 0;
        TimeLeft = TurnTime;
        CountdownOn = true;
        f.Time_Img->show();
        f.Number->show();
    }
    // Gives -1 unless the command is 7.
    static int Kind(const Frame& fr) { return fr[3] == 7 ? fr[9] | (fr[8] << 8) : -1; }
    // The result is unsigned: FF FF reads as 65535, not -1.
    static int V(const Frame& fr, int k) { return (fr[8 + 2 * k] << 8) | fr[9 + 2 * k]; }
};
