#pragma once
// Small helpers of the reward windows (VIP, goods, jade exchange): picture buttons that keep their state
// in their "Tag" text, and their mouse events.
#include <QString>
#include <functional>

class QWidget;
class ResImage;

namespace RewardWindows {

// A stretched image control of that object name, with pointer tracking.
ResImage* Image(QWidget* parent, const char* name);
// Loads the GIF resource into the control and sets its tag.
void SetPicture(ResImage* c, int resId, const char* tag);
QString Tag(const QWidget* c);
// A click is a left-button release inside the control.
void OnClick(ResImage* c, std::function<void()> fn);
// Any mouse button going down on the control.
void OnPress(ResImage* c, std::function<void()> fn);
void OnRelease(ResImage* c, std::function<void()> fn);
void OnMove(ResImage* c, std::function<void()> fn);

} // namespace RewardWindows
