/*
 * Runs the globe view tests: gtest takes its flags first, the scene surface format is set before
 * the QApplication exists, and the light theme is applied before any test.
 */
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/scene/gl/surface_format.h"
#include "view_test_support.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    scene::useSceneSurfaceFormatByDefault();
    QApplication app(argc, argv);
    viewtest::applyTheme(viewtest::Theme::light);
    return RUN_ALL_TESTS();
}
