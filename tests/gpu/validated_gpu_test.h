#pragma once
// The fixture of every GPU test: the process's Vulkan instance runs with the Khronos validation
// layer (the layer must be installed), and a test fails when the layer reports anything while
// it runs.

#include <gtest/gtest.h>

#include <cstdint>

class ValidatedGpuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Warnings and errors of the validation layer since the process began.
    static std::uint64_t validationMessages();

private:
    std::uint64_t before_ = 0;
};
