#pragma once
// A QGuiApplication on the offscreen platform for the whole test program: fonts and
// painting work without a display.

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

namespace widget_test {

class OffscreenApplication final : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "widget_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace widget_test
