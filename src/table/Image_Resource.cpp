#include "table/Image_Resource.h"

#include "platform/PictureStore.h"

#include <QLabel>

QString ResAvatar[20];
QString ResAnNiu[18];

namespace Image_Resource {

bool LoadResPicture(int resId, const QString& /*resType*/, QWidget* ctl) {
    auto* label = qobject_cast<QLabel*>(ctl);
    if (!label) return false;
    const QPixmap pm = PictureStore::Pixmap(resId);
    if (pm.isNull()) return false;
    label->setPixmap(pm);
    label->setProperty("resId", resId);
    return true;
}

void InitResIds() {
    for (int i = 0; i < 20; ++i)
        ResAvatar[i] = QString::number(i < 10 ? 191 + i : 391 + i);
    for (int i = 0; i < 18; ++i)
        ResAnNiu[i] = QString::number(500 + i);
}

} // namespace Image_Resource
