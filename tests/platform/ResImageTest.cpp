// The image control's disabled look.
#include "platform/ResImage.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

QRgb Centre(ResImage& im) {
    const QImage shot = im.grab().toImage();
    return shot.pixel(shot.width() / 2, shot.height() / 2);
}

bool Grey(QRgb c) {
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
}

} // namespace

TEST(ResImageTest, DisabledIsDrawnDimmedWhateverItHoldsUnlessItKeepsItsLook) {
    const QRgb orange = qRgb(220, 110, 30);
    QWidget parent;
    ResImage im(&parent);
    im.resize(8, 8);
    QPixmap pm(8, 8);
    pm.fill(QColor(orange));
    im.setResPicture(101, pm);
    EXPECT_EQ(Centre(im), orange);

    im.setEnabled(false);
    EXPECT_TRUE(im.drawnDimmed());
    const QRgb dimmed = Centre(im);
    EXPECT_TRUE(Grey(dimmed)) << std::hex << dimmed;
    EXPECT_EQ(qAlpha(dimmed), 255) << "opaque: nothing behind a dimmed button shows through";

    // Another picture while disabled is dimmed too, not the one dimmed before.
    pm.fill(Qt::white);
    im.setResPicture(102, pm);
    const QRgb white = Centre(im);
    EXPECT_TRUE(Grey(white));
    EXPECT_GT(qRed(white), qRed(dimmed));
    EXPECT_LT(qRed(white), 255) << "dimmed, not the picture itself";

    // A disabled container disables its controls' look as well.
    im.setEnabled(true);
    EXPECT_EQ(Centre(im), qRgb(255, 255, 255));
    parent.setEnabled(false);
    EXPECT_TRUE(im.drawnDimmed());

    // A control that is no button keeps its picture.
    im.setDimWhenDisabled(false);
    EXPECT_FALSE(im.drawnDimmed());
    EXPECT_EQ(Centre(im), qRgb(255, 255, 255));
    parent.setEnabled(true);
}
