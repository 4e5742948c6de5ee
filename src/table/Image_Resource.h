#pragma once
// Resource pictures on controls, and the resource-id tables filled at start-up.
#include <QString>

class QWidget;

namespace Image_Resource {
// Shows GIF resource resId on ctl (a QLabel); false, picture unchanged, when the resource is missing.
bool LoadResPicture(int resId, const QString& resType, QWidget* ctl);
void InitResIds();
} // namespace Image_Resource

extern QString ResAvatar[20];
extern QString ResAnNiu[18];
