// The hall stand-in on the window link: found by its caption, answers restore and minimise, hears the
// client's reports.
#include "Hall.h"
#include "platform/WindowLink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Hall, OwnsTheCaptionAndAnswersTheClient) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("TESMOR_LINK_DIR", dir.path().toLocal8Bit());
    const QString caption = QString::fromUtf8("Tesmor练习大厅");
    // Without this check, finding the caption below would not prove that the hall put it there.
    EXPECT_FALSE(WindowLink::Find(caption));
    {
        // The inner block ends the hall's lifetime, so the lookup after it sees the state its
        // destructor leaves.
        HallStandIn hall(caption);
        ASSERT_TRUE(hall.listening());
        EXPECT_TRUE(WindowLink::Find(caption));
        // The minimised state is checked straight after Send, with no event processing by the test
        // in between.
        EXPECT_EQ(WindowLink::Send(caption, HallStandIn::kSysCommand, HallStandIn::kMinimise), 0);
        EXPECT_TRUE(hall.minimised());
        EXPECT_EQ(WindowLink::Send(caption, HallStandIn::kSysCommand, HallStandIn::kRestore), 0);
        EXPECT_FALSE(hall.minimised());
        ASSERT_TRUE(WindowLink::Post(caption, HallStandIn::kLoggedIn));
        QElapsedTimer t;
        t.start();
        // Post's report is counted while events run here; after three seconds the loop gives up,
        // and the count check fails instead of hanging.
        while (hall.loggedIn() == 0 && t.elapsed() < 3000)
            QCoreApplication::processEvents();
        EXPECT_EQ(hall.loggedIn(), 1);
    }
    EXPECT_FALSE(WindowLink::Find(caption)) << "the caption is free again once the hall is gone";
    qunsetenv("TESMOR_LINK_DIR");
}
