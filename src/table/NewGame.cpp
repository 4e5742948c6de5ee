#include "table/NewGame.h"

#include "link/MainForm.h"
#include "table/Image_Resource.h"

#include <QLabel>

// Least form until the table's layout lands: the controls the claim and input code use, at their places.
namespace {
QString Indexed(const char* name, int i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}
ResImage* MakeImage(QWidget* p, const QString& name) {
    auto* c = new ResImage(p);
    c->setObjectName(name);
    c->hide();
    return c;
}
} // namespace

namespace NewGame {

void CreateDeskControls() {
    MainForm& f = MainForm::instance();
    if (f.DeskControlsCreated) return;
    f.DeskControlsCreated = true;
    QWidget* p = f.Pic1;
    for (int i = 0; i <= 135; ++i)
        f.MJ_Image.Set(i, MakeImage(p, Indexed("MJ_Image", i)));
    for (int i = 0; i <= 4; ++i)
        f.Operation.Set(i, MakeImage(p, Indexed("Operation", i)));
    for (int i = 0; i <= 2; ++i) {
        f.Speak.Set(i, MakeImage(p, Indexed("Speak", i)));
        f.tsSpeak.Set(i, MakeImage(p, Indexed("tsSpeak", i)));
    }
    for (int i = 0; i <= 1; ++i)
        f.imgKoupai.Set(i, MakeImage(p, Indexed("imgKoupai", i)));
    f.Time_Img = MakeImage(p, QStringLiteral("Time_Img"));
    f.Number = new QLabel(p);
    f.Number->setObjectName(QStringLiteral("Number"));
    f.Number->hide();
}

void InitDeskLayout() {
    MainForm& f = MainForm::instance();
    CreateDeskControls();
    f.Time_Img->setGeometry(880, 560, 81, 38);
    f.Number->setGeometry(928, 565, 24, 24);
    for (int i = 0; i <= 4; ++i) {
        f.Operation[i]->setGeometry(358 + 60 * i, 461, 60, 40);
        Image_Resource::LoadResPicture(ResOperation[static_cast<size_t>(3 * i)], f.Operation[i]);
    }
    f.Speak[0]->setGeometry(118, 280, 80, 60);
    f.Speak[1]->setGeometry(480, 130, 80, 60);
    f.Speak[2]->setGeometry(866, 280, 80, 60);
    for (int i = 0; i <= 1; ++i)
        f.imgKoupai[i]->setGeometry(600 + 80 * i, 500, 70, 40);
}

} // namespace NewGame

// Least forms of the per-hand resets.
namespace NewGame {
void ResetDeskTiles() {}
void ClearDesk() {}
void InitGameData() {}
} // namespace NewGame
