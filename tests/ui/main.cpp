/*
 * Starts a widget application in the light theme, then runs every registered test.
 */
#include <QApplication>

#include <gtest/gtest.h>

#include "view_test_support.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    viewtest::applyTheme(viewtest::Theme::light);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
