#pragma once
// Resource pictures: the resource-id tables and the routines that show a resource picture on a control.
// Pictures come from PictureStore in memory; nothing is written to a file to show one.
#include <QPixmap>
#include <QString>
#include <array>

class QLabel;
class ResImage;
class ucAniGIF;

// Resource-id tables (decimal id texts), filled once at start-up by Image_Resource::InitResIds.
extern std::array<QString, 20> ResAnNiu;
extern std::array<QString, 180> TilePicIds;
extern std::array<QString, 18> ResOperation;
extern std::array<QString, 16> ResSZImage;
extern std::array<std::array<QString, 8>, 4> ResClaimBubble; // rows 1..3
extern std::array<QString, 4> ResKoupai;
extern std::array<QString, 3> ResReadyBubble;
extern std::array<QString, 3> ResOutBubble;
extern std::array<QString, 20> ResAvatar;
extern std::array<QString, 8> ResVosSet;
extern std::array<QString, 4> ResZhiNan;
extern std::array<QString, 13> ResImCmd;
extern std::array<QString, 6> VideoResIdx;
extern std::array<QString, 6> ResDice;

namespace Image_Resource {

void InitResIds();
// Shows resource resId on ctl: 1 on success; 0 when the resource is missing or cannot be decoded, and then
// ctl keeps its picture.
int16_t LoadResPicture(int resId, const QString& resType, ResImage* ctl);
// The same for a label that shows a picture.
int16_t LoadResPicture(int resId, const QString& resType, QLabel* ctl);
// The same for an entry of an id table.
int16_t LoadResPicture(const QString& idText, ResImage* ctl);
// Plays the animated GIF resource resId on ctl (its bytes through LoadAnimatedGIF_Array); the control
// remembers the id in its "ResId" property, 0 once cleared with ClearAnimation.
int16_t LoadResPicture(int resId, const QString& resType, ucAniGIF* ctl);
void ClearAnimation(ucAniGIF* ctl);
// The picture of resource resId, null when it has none.
QPixmap GetResPicture(int resId, const QString& resType);

} // namespace Image_Resource
