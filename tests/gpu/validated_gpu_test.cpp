/*
 * Turns the validation layer on for the whole test process and checks, around each GPU test, that
 * the layer's message count does not grow. setenv runs during static initialisation, before any
 * test can make the shared device. SetUp records the count and TearDown compares against it, so
 * earlier messages are not charged to this test.
 */
#include "validated_gpu_test.h"

#include <cstdlib>

#include "platform/compute/device.h"

namespace {

// Before main, so that the process's instance is made with the layer whichever test asks first.
const bool validationRequested = [] {
    setenv("AREOLUX_VULKAN_VALIDATION", "1", 1);
    return true;
}();

}  // namespace

std::uint64_t ValidatedGpuTest::validationMessages() {
    const auto device = platform::compute::Device::systemDefault();
    // Without a device there is nothing to count, so the result is 0.
    return device ? device->instance().validationMessageCount() : 0;
}

void ValidatedGpuTest::SetUp() {
    ASSERT_TRUE(validationRequested);
    const auto device = platform::compute::Device::systemDefault();
    ASSERT_TRUE(device) << "no Vulkan device (lavapipe comes with mesa-vulkan-drivers)";
    ASSERT_TRUE(device->instance().validationEnabled())
        << "the Khronos validation layer is not installed (vulkan-validationlayers)";
    before_ = validationMessages();
}

void ValidatedGpuTest::TearDown() {
    EXPECT_EQ(validationMessages(), before_) << "the Vulkan validation layer reported problems (standard error)";
}
