#include "table/Image_Resource.h"

#include "platform/ResImage.h"

std::array<QString, 20> ResAnNiu;
std::array<QString, 180> TilePicIds;
std::array<QString, 18> ResOperation;
std::array<QString, 16> ResSZImage;
std::array<std::array<QString, 8>, 4> ResClaimBubble;
std::array<QString, 4> ResKoupai;
std::array<QString, 3> ResReadyBubble;
std::array<QString, 3> ResOutBubble;
std::array<QString, 20> ResAvatar;
std::array<QString, 8> ResVosSet;
std::array<QString, 4> ResZhiNan;
std::array<QString, 13> ResImCmd;
std::array<QString, 6> VideoResIdx;
std::array<QString, 6> ResDice;

// Least form until the table's pictures land: every id shows a blank picture that remembers its id.
namespace Image_Resource {
void InitResIds() {
    for (int i = 0; i < 180; ++i)
        TilePicIds[i] = QString::number(1000 + i);
    for (int i = 0; i < 20; ++i)
        ResAnNiu[i] = QString::number(101 + i);
    for (int i = 0; i < 10; ++i) {
        ResAvatar[i] = QString::number(191 + i);
        ResAvatar[10 + i] = QString::number(401 + i);
    }
    for (int i = 0; i < 18; ++i)
        ResOperation[i] = QString::number(141 + i);
    for (int i = 0; i < 6; ++i)
        ResDice[i] = QString::number(600 + i);
    for (int i = 0; i < 3; ++i)
        ResOutBubble[i] = QString::number(418 + i);
}
bool SaveResToFile(int, const QString&, const QString&) {
    return false;
}
QPixmap GetResPicture(int resId, const QString&) {
    if (resId <= 0) return {};
    QPixmap pm(1, 1);
    pm.fill(Qt::transparent);
    return pm;
}
int16_t LoadResPicture(int resId, const QString& resType, ResImage* ctl) {
    const QPixmap pm = GetResPicture(resId, resType);
    if (!ctl || pm.isNull()) return 0;
    ctl->setResPicture(resId, pm);
    return 1;
}
int16_t LoadResPicture(const QString& idText, ResImage* ctl) {
    bool ok = false;
    const int id = idText.toInt(&ok);
    return ok ? LoadResPicture(id, QStringLiteral("GIF"), ctl) : 0;
}
} // namespace Image_Resource
