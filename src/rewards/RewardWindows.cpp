/*
 * Creates picture buttons and routes their mouse signals to plain callbacks. SetPicture stores a
 * state text beside each picture, and Tag reads it back, giving an empty string for a null
 * control.
 */
#include "rewards/RewardWindows.h"

#include "platform/ResImage.h"
#include "table/Image_Resource.h"

namespace RewardWindows {

ResImage* Image(QWidget* parent, const char* name) {
    auto* c = new ResImage(parent);
    c->setObjectName(QLatin1String(name));
    c->setMouseTracking(true);
    return c;
}

void SetPicture(ResImage* c, int resId, const char* tag) {
    if (!c) return;
    c->setProperty("Tag", QLatin1String(tag));
    Image_Resource::LoadResPicture(resId, QStringLiteral("GIF"), c);
}

QString Tag(const QWidget* c) {
    return c ? c->property("Tag").toString() : QString();
}

void OnClick(ResImage* c, std::function<void()> fn) {
    // The button is also the connection's context, so the connection ends with it. The rectangle
    // test drops a release that comes after the pointer was dragged off the button.
    QObject::connect(c, &ResImage::mouseReleased, c, [c, fn](int button, int x, int y) {
        if (button == 1 && c->rect().contains(x, y)) fn();
    });
}

void OnPress(ResImage* c, std::function<void()> fn) {
    QObject::connect(c, &ResImage::mousePressed, c, [fn](int, int, int) { fn(); });
}

void OnRelease(ResImage* c, std::function<void()> fn) {
    QObject::connect(c, &ResImage::mouseReleased, c, [fn](int, int, int) { fn(); });
}

void OnMove(ResImage* c, std::function<void()> fn) {
    QObject::connect(c, &ResImage::mouseMoved, c, [fn](int, int, int) { fn(); });
}

} // namespace RewardWindows
