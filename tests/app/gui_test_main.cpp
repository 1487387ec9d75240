// The main() of the app's window tests: one QApplication in the Fusion style (the same look on
// every machine), and the folder their pictures go to.

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QDir().mkpath(QStringLiteral(AREOLUX_BINARY_DIR "/tests/app"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
