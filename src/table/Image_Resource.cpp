#include "table/Image_Resource.h"

#include "controls/ucAniGIF.h"
#include "link/MainForm.h"
#include "platform/PictureStore.h"
#include "platform/ResImage.h"

#include <QLabel>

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

namespace {
template <size_t N> void Fill(std::array<QString, N>& table, int base) {
    for (size_t i = 0; i < N; ++i)
        table[i] = QString::number(base + static_cast<int>(i));
}
} // namespace

namespace Image_Resource {

void InitResIds() {
    // Small screens use the smaller toolbar pictures, all but the send button's.
    for (int i = 0; i < 20; ++i)
        ResAnNiu[i] = QString::number((ScaleX == 1.0f || i < 2) ? 101 + i : 379 + i);
    Fill(TilePicIds, 201);
    Fill(ResOperation, 141);
    Fill(ResSZImage, 161);
    for (int j = 0; j < 8; ++j)
        ResClaimBubble[1][j] = QString::number(183 + j);
    for (int row = 2; row <= 3; ++row)
        for (int j = 0; j < 8; ++j)
            ResClaimBubble[row][j] = QString::number(484 + (row - 2) * 8 + j);
    ResKoupai = {QStringLiteral("121"), QStringLiteral("122"), QStringLiteral("138"), QStringLiteral("139")};
    Fill(ResReadyBubble, 562);
    Fill(ResOutBubble, 418);
    for (int i = 0; i < 20; ++i)
        ResAvatar[i] = QString::number(i < 10 ? 191 + i : 391 + i);
    Fill(ResVosSet, 130);
    Fill(ResZhiNan, 126);
    Fill(ResImCmd, 850);
    Fill(VideoResIdx, 870);
    Fill(ResDice, 600);
}

int16_t LoadResPicture(int resId, const QString&, ResImage* ctl) {
    if (!ctl) return 0;
    const QPixmap pm = PictureStore::Pixmap(resId);
    if (pm.isNull()) return 0;
    ctl->setResPicture(resId, pm);
    return 1;
}

int16_t LoadResPicture(int resId, const QString&, QLabel* ctl) {
    if (!ctl) return 0;
    const QPixmap pm = PictureStore::Pixmap(resId);
    if (pm.isNull()) return 0;
    ctl->setPixmap(pm);
    ctl->setProperty("ResId", resId);
    return 1;
}

int16_t LoadResPicture(const QString& idText, ResImage* ctl) {
    bool ok = false;
    const int id = idText.toInt(&ok);
    if (!ok) return 0;
    return LoadResPicture(id, QStringLiteral("GIF"), ctl);
}

int16_t LoadResPicture(int resId, const QString&, ucAniGIF* ctl) {
    if (!ctl) return 0;
    const bool ok = ctl->LoadAnimatedGIF_Array(PictureStore::Bytes(resId));
    ctl->setProperty("ResId", ok ? resId : 0);
    return ok ? 1 : 0;
}

void ClearAnimation(ucAniGIF* ctl) {
    if (!ctl) return;
    ctl->setAnimatedGIF(AniPicture());
    ctl->setProperty("ResId", 0);
}

QPixmap GetResPicture(int resId, const QString&) {
    return PictureStore::Pixmap(resId);
}

} // namespace Image_Resource
