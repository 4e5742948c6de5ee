/*
 * Shows a level picture as the window's background with two buttons on it. initFrm picks the
 * background, and the move handlers switch the buttons between a resting and a hover picture. A
 * button's tag records which one it shows, "0" resting and "1" hovered, so pictures are set only
 * on a change.
 */
#include "rewards/FrmVip.h"

#include "chat/Popup.h"
#include "platform/ResImage.h"
#include "rewards/RewardWindows.h"
#include "rewards/WebPages.h"
#include "table/Image_Resource.h"

#include <QPointer>

namespace {
QPointer<FrmVip> g_vip;
} // namespace

FrmVip& FrmVip::instance() {
    if (!g_vip) {
        g_vip = new FrmVip();
        g_vip->Form_Load();
    }
    return *g_vip;
}
bool FrmVip::exists() {
    return !g_vip.isNull();
}
void FrmVip::destroyInstance() {
    delete g_vip;
}

FrmVip::FrmVip() {
    Popup::Make(this, false);
    setObjectName(QStringLiteral("FrmVip"));
    Picture = RewardWindows::Image(this, "Picture");
    ImgOpenvip = RewardWindows::Image(this, "ImgOpenvip");
    Imgclose = RewardWindows::Image(this, "Imgclose");
    ImgOpenvip->setStretch(false);
    Imgclose->setStretch(false);
    // Picture covers the whole window, so the window's shape, dragging and pointer-left-a-button
    // handling are all tied to it.
    Popup::ShapeBy(this, Picture);
    Popup::DragBy(this, Picture);
    RewardWindows::OnMove(Picture, [this] { Form_MouseMove(); });
    RewardWindows::OnMove(ImgOpenvip, [this] { ImgOpenvip_MouseMove(); });
    RewardWindows::OnMove(Imgclose, [this] { Imgclose_MouseMove(); });
    RewardWindows::OnClick(ImgOpenvip, [this] { ImgOpenvip_Click(); });
    RewardWindows::OnClick(Imgclose, [this] { Imgclose_Click(); });
}

void FrmVip::Form_Load() {
    resize(Popup::Tw(4695), Popup::Tw(4395));
    Picture->setGeometry(rect());
    // Picture has to lie at the bottom of the stack, or it would cover both buttons and take their
    // mouse events.
    Picture->lower();
    ImgOpenvip->move(45, 250);
    Imgclose->move(280, 12);
    RewardWindows::SetPicture(ImgOpenvip, 413, "0");
    // This window's cross rests on the lit picture and turns plain under the pointer.
    RewardWindows::SetPicture(Imgclose, 435, "0");
}

void FrmVip::initFrm(int16_t vipLevel) {
    if (vipLevel < 0 || vipLevel > 6) return;
    // Level 3 loads picture 423; the range check above keeps the number within 420 to 426.
    Image_Resource::LoadResPicture(420 + vipLevel, QStringLiteral("GIF"), Picture);
}

void FrmVip::ImgOpenvip_MouseMove() {
    if (RewardWindows::Tag(ImgOpenvip) == QLatin1String("0")) RewardWindows::SetPicture(ImgOpenvip, 414, "1");
}

void FrmVip::Imgclose_MouseMove() {
    if (RewardWindows::Tag(Imgclose) == QLatin1String("0")) RewardWindows::SetPicture(Imgclose, 434, "1");
}

void FrmVip::Form_MouseMove() {
    if (RewardWindows::Tag(ImgOpenvip) == QLatin1String("1")) RewardWindows::SetPicture(ImgOpenvip, 413, "0");
    if (RewardWindows::Tag(Imgclose) == QLatin1String("1")) RewardWindows::SetPicture(Imgclose, 435, "0");
}

void FrmVip::ImgOpenvip_Click() {
    WebPages::OpenMemberPage();
}

void FrmVip::Imgclose_Click() {
    hide();
}
