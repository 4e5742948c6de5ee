// The panels' toolbar and switches: seat video off and on, the own camera off and on, hover pictures and
// the tooltip box, photos into "photo/".
#include "VideoFixture.h"

#include <QDir>

namespace {

class Toolbar : public VideoTest {
  protected:
    // Seat k's panel as a first frame opens it.
    void OpenPanel(int k) {
        MainForm& f = F();
        f.vshow1[k]->show();
        f.ImgKuang[k]->show();
        f.PicLocal[k]->show();
        RemoteSeen[k] = true;
    }
};

TEST_F(Toolbar, SwitchingASeatOffKeepsItOffUntilItsPictureIsClicked) {
    MainForm& f = F();
    OpenPanel(2);
    f.ImCmd_Click(8); // 屏蔽 of seat 2
    EXPECT_TRUE(RemoteVideoOn[2]);
    EXPECT_FALSE(Shown(f.vshow1[2]) || Shown(f.PicLocal[2]) || Shown(f.ImgKuang[2]));
    EXPECT_TRUE(Shown(f.ImgShow[2]));
    f.ImCmd_Click(8); // a second press changes nothing
    EXPECT_TRUE(Shown(f.ImgShow[2]));

    // A viewer that was hidden stays hidden.
    f.ImCmd_Click(12);
    EXPECT_TRUE(RemoteVideoOn[3]);
    EXPECT_FALSE(Shown(f.vshow1[3]));

    const QByteArray pic = BmpFrame::TestPattern(32, 24, 3);
    LastFrame[2].assign(pic.begin(), pic.end());
    f.ImgShow_Click(2);
    EXPECT_FALSE(RemoteVideoOn[2]);
    EXPECT_TRUE(Shown(f.vshow1[2]) && Shown(f.PicLocal[2]) && Shown(f.ImgKuang[2]));
    EXPECT_TRUE(f.Timer_Vshow2.Enabled());
    f.Timer_Vshow_Timer(2); // the stored frame drawn twice, 30 ms later
    EXPECT_EQ(f.vshow1[2]->FramesShown, 2);
    EXPECT_FALSE(f.Timer_Vshow2.Enabled());
}

TEST_F(Toolbar, TheOwnCameraGoesOffAndComesBack) {
    MainForm& f = F();
    f.ImCmd_Click(3); // no camera yet: nothing
    EXPECT_FALSE(Shown(f.ImgShow[0]));
    custom[0].name = "me";
    f.VideoSwitchOn();
    ASSERT_EQ(CameraOn, -1);
    f.ImCmd_Click(3);
    EXPECT_FALSE(Camera().Capturing());
    EXPECT_FALSE(Shown(f.vcap1) || Shown(f.PicLocal[0]));
    EXPECT_TRUE(Shown(f.ImgShow[0]) && Shown(f.Tou[0]));
    EXPECT_EQ(CameraOn, -1);
    f.ImgShow_Click(0);
    EXPECT_TRUE(Camera().Capturing());
    EXPECT_TRUE(Shown(f.vcap1) && Shown(f.PicLocal[0]));
    EXPECT_FALSE(Shown(f.ImgShow[0]) || Shown(f.Tou[0]));
}

TEST_F(Toolbar, HoverPicturesLoadOnceAndTheTooltipBoxFollowsTheOwnButtons) {
    MainForm& f = F();
    const struct {
        int button, normal, hover;
    } cases[] = {{0, 863, 864}, {1, 1851, 1855}, {3, 1853, 1857}, {4, 1850, 1854}, {11, 1858, 1859}};
    for (const auto& c : cases) {
        f.ImCmd_MouseMove(int16_t(c.button));
        EXPECT_EQ(f.ImCmd[c.button]->resId(), c.hover) << c.button;
    }
    f.ImCmd_MouseMove(3);
    EXPECT_TRUE(Shown(f.Tiplbl));
    EXPECT_EQ(f.Tiplbl->text(), QStringLiteral("视频开关"));
    EXPECT_EQ(f.Tiplbl->width(), 54);
    EXPECT_EQ(f.Tiplbl->x(), f.PicLocal[0]->x() + f.ImCmd[3]->x() + f.ImCmd[3]->width());
    f.PicLocal_MouseMove();
    EXPECT_FALSE(Shown(f.Tiplbl));
    for (const auto& c : cases)
        EXPECT_EQ(f.ImCmd[c.button]->resId(), c.normal) << c.button;
    EXPECT_EQ(f.ImCmd[4]->toolTip(), QStringLiteral("屏蔽"));
}

TEST_F(Toolbar, PhotosGoIntoTheAlbumAndAreNoticed) {
    MainForm& f = F();
    f.ImCmd_Click(10); // seat 2 has no frame yet: no photo
    const QDir album(folder + QStringLiteral("/photo"));
    EXPECT_EQ(album.entryList(QDir::Files).size(), 0);
    EXPECT_EQ(f.Sysmsg[0]->item(0)->text(), QStringLiteral("还没有视频画面,不能照相。"));
    const QByteArray pic = BmpFrame::TestPattern(32, 24, 3);
    LastFrame[2].assign(pic.begin(), pic.end());
    f.ImCmd_Click(10);
    f.ImCmd_Click(10);
    EXPECT_EQ(album.entryList(QDir::Files).size(), 2);
    EXPECT_EQ(f.Sysmsg[1]->item(0)->text(), QStringLiteral("照相成功,照片保存在本机相册中。"));
}

} // namespace
