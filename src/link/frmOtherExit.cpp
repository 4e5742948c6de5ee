#include "link/frmOtherExit.h"

#include "link/MainForm.h"

#include <QLabel>

frmOtherExit& frmOtherExit::instance() {
    static frmOtherExit* w = new frmOtherExit();
    return *w;
}

frmOtherExit::frmOtherExit() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    resize(300, 160);
    Label1 = new QLabel(this);
    Label1->setGeometry(20, 20, 260, 80);
    Label1->setWordWrap(true);
}
