// The text cursor rests (stops blinking) after a quiet spell and blinks again at the next key or click.
#include "platform/CaretRest.h"
#include "support/ScriptedServer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

TEST(CaretRest, StopsBlinkingWhenQuietAndBlinksAgainAtAKeyOrClick) {
    QApplication::setCursorFlashTime(1000);
    QLineEdit box;
    box.show();
    {
        CaretRest rest(30);
        EXPECT_FALSE(rest.resting());
        ASSERT_TRUE(WaitUntil([&] { return rest.resting(); }, 2000));
        EXPECT_EQ(QApplication::cursorFlashTime(), 0);

        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(&box, &key);
        EXPECT_FALSE(rest.resting());
        EXPECT_EQ(QApplication::cursorFlashTime(), 1000);

        ASSERT_TRUE(WaitUntil([&] { return rest.resting(); }, 2000));
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &click);
        EXPECT_EQ(QApplication::cursorFlashTime(), 1000);
        ASSERT_TRUE(WaitUntil([&] { return rest.resting(); }, 2000));
    }
    // Gone, it leaves the blink as it found it.
    EXPECT_EQ(QApplication::cursorFlashTime(), 1000);
}
