#pragma once
// A QApplication on the offscreen platform for the whole test program: fonts and
// painting work without a display. It lives until the process ends, so objects cached in
// function-local statics (pictures, fonts) never outlive it.

#include <QApplication>

#include <gtest/gtest.h>

namespace widget_test {

class OffscreenApplication final : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "widget_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static QApplication* const app = new QApplication(argc, argv);
            (void)app;
        }
    }
};

}  // namespace widget_test
