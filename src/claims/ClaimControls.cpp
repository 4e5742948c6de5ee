/*
 * Builds the six chow and five kong choice pictures on the table picture, each disabled, hidden
 * and registered with TableLayers.
 */
#include "claims/ClaimControls.h"

#include "table/TableLayers.h"

#include <QString>

void ClaimControls::CreateClaimControls(QWidget* pic1) {
    // An existing Chi 0 means the set was already built.
    if (!pic1 || Chi.Has(0)) return;
    auto make = [pic1](const char* name, int i) {
        auto* c = new ResImage(pic1);
        c->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
        c->setEnabled(false);
        c->hide();
        TableLayers::KeepOverWindows(c);
        return c;
    };
    for (int i = 0; i <= 5; ++i)
        Chi.Set(i, make("Chi", i));
    for (int i = 0; i <= 4; ++i)
        Gang.Set(i, make("Gang", i));
}
