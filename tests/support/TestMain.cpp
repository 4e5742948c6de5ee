// Test main shared by every test program: a QApplication on the offscreen platform, then GoogleTest.
// Each program runs in a program folder of its own, so nothing a test writes lands beside the programs.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Where the sources and the built programs are, so a test program run on its own finds them.
    if (qEnvironmentVariableIsEmpty("TESMOR_SOURCE_DIR"))
        qputenv("TESMOR_SOURCE_DIR", TESMOR_TEST_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("TESMOR_BIN_DIR")) qputenv("TESMOR_BIN_DIR", TESMOR_TEST_BIN_DIR);
    QTemporaryDir programFolder;
    if (qEnvironmentVariableIsEmpty("TESMOR_HOME")) qputenv("TESMOR_HOME", programFolder.path().toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
