// The compute layer over Vulkan: device choice, errors, SPIR-V libraries, memory blocks and
// command buffers, on the machine's device (lavapipe where there is no GPU).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "platform/compute/buffer.h"
#include "platform/compute/command_queue.h"
#include "platform/compute/compute_pipeline.h"
#include "platform/compute/device.h"
#include "platform/compute/image2d.h"
#include "platform/compute/memory_block.h"
#include "platform/compute/shader_library.h"
#include "platform/resources/resource_directory.h"
#include "validated_gpu_test.h"

namespace platform::compute {
namespace {

// Each case lists candidates and the index the choice must return. A discrete GPU is preferred
// over integrated and CPU devices, integrated and virtual GPUs over the CPU, and the CPU over
// other kinds. A candidate whose second or third flag is false is never chosen, so {discrete
// without compute, cpu} yields 1. Between equals the first listed wins (0 for two integrated), and
// no usable candidate, or an empty list, yields nullopt.
TEST(DeviceChoice, DiscreteThenIntegratedThenVirtualThenCpu) {
    using K = DeviceKind;
    struct Case {
        std::vector<DeviceCandidate> candidates;
        std::optional<std::size_t> chosen;
    };
    const Case cases[] = {
        {{{K::cpu, true}, {K::integrated, true}, {K::discrete, true}}, 2},
        {{{K::cpu, true}, {K::integrated, true}}, 1},
        {{{K::cpu, true}, {K::virtualGpu, true}}, 1},
        {{{K::other, true}, {K::cpu, true}}, 1},
        {{{K::discrete, false}, {K::cpu, true}}, 1},        // a GPU without a compute queue is passed over
        {{{K::discrete, true, false}, {K::cpu, true}}, 1},  // as is one older than Vulkan 1.1
        {{{K::integrated, true}, {K::integrated, true}}, 0},
        {{{K::discrete, false}}, std::nullopt},
        {{}, std::nullopt},
    };
    // The candidate count is streamed with a failure so the failing case can be told apart.
    for (const Case& c : cases) EXPECT_EQ(chooseDevice(c.candidates), c.chosen) << c.candidates.size();
}

TEST(ComputeError, NamesTheOperationAndTheVulkanResult) {
    // Descriptions read "<operation> failed: <result name>", with ": <detail>" appended when a
    // third argument is given.
    EXPECT_EQ(ComputeError::vulkan("vkCreateDevice", VK_ERROR_INITIALIZATION_FAILED).description(),
              "vkCreateDevice failed: VK_ERROR_INITIALIZATION_FAILED");
    EXPECT_EQ(ComputeError::vulkan("vkAllocateMemory", VK_ERROR_OUT_OF_DEVICE_MEMORY, "4096 bytes").description(),
              "vkAllocateMemory failed: VK_ERROR_OUT_OF_DEVICE_MEMORY: 4096 bytes");
    // Errors without a VkResult put the second argument where the result name would go.
    EXPECT_EQ(ComputeError::other("load x.spv", "no such file").description(), "load x.spv failed: no such file");
    // A result code with no known name is printed as its number.
    EXPECT_EQ(vulkanResultName(static_cast<VkResult>(-12345)), "VkResult(-12345)");
}

// Reads a compiled library from the test resource directory as 32-bit words in host byte order. A
// missing file gives an empty vector, which computeEntryPoints refuses, and trailing bytes short
// of a whole word are dropped.
std::vector<std::uint32_t> libraryWords(const char* name) {
    const auto file = ResourceDirectory(AREOLUX_TEST_RESOURCE_DIR).find(name, "spv");
    if (!file) return {};
    std::ifstream in(*file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
}

// Entry points are read from the module words alone. The kernel library must hold exactly the four
// waveform kernels, each with an 8 × 8 × 1 group, and the names are sorted so their order in the
// module does not matter.
TEST(SpirvEntryPoints, TheShippedLibrariesNameTheirKernelsAndGroupSizes) {
    const auto kernels = computeEntryPoints(libraryWords("UQImageKernels"));
    ASSERT_TRUE(kernels) << kernels.error().description();
    std::vector<std::string> names;
    for (const ShaderFunction& f : *kernels) {
        names.push_back(f.name);
        EXPECT_EQ(f.threadsPerThreadgroup, (ThreadgroupSize{8, 8, 1})) << f.name;
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"uq_scope_waveform_blend", "uq_scope_waveform_compute",
                                               "uq_scope_waveform_luma", "uq_scope_waveform_parade"}));
    // The shader library must hold a single entry point.
    const auto shaders = computeEntryPoints(libraryWords("UQShaders"));
    ASSERT_TRUE(shaders);
    ASSERT_EQ(shaders->size(), 1u);
    EXPECT_EQ((*shaders)[0].name, "uq_texture_histogram");
}

TEST(SpirvEntryPoints, MalformedModulesAreRefusedBeforeVulkanSeesThem) {
    std::vector<std::uint32_t> good = libraryWords("UQShaders");
    // More than ten words guarantees that word 5 exists; it is the first instruction after the
    // five-word SPIR-V header.
    ASSERT_GT(good.size(), 10u);
    std::vector<std::uint32_t> badMagic = good;
    badMagic[0] = 0xdeadbeef;
    std::vector<std::uint32_t> runsPastEnd = good;
    // The first instruction's word count (high 16 bits) is raised to 0xffff, so it claims more
    // words than the module has; its opcode (low 16 bits) is kept.
    runsPastEnd[5] = (0xffffu << 16) | (runsPastEnd[5] & 0xffff);
    std::vector<std::uint32_t> zeroLength = good;
    // A word count of zero would never move a parser past this instruction.
    zeroLength[5] = zeroLength[5] & 0xffff;
    // An entry point whose name fills its words without a terminating nul.
    const std::vector<std::uint32_t> unterminated = {0x07230203, 0x00010300, 0, 10, 0, (4u << 16) | 15u, 5, 1, 0x41414141};
    // Every case, the empty vector included, must fail in the parser. The hand-built module's one
    // instruction claims four words, exactly what follows its header, so only the missing
    // terminator is at fault.
    for (const auto& words : {badMagic, runsPastEnd, zeroLength, unterminated, std::vector<std::uint32_t>{}}) {
        EXPECT_FALSE(computeEntryPoints(words));
    }
}

// Fixture for tests on the process's default device; the base SetUp runs before the device is
// fetched.
class ComputeLayer : public ValidatedGpuTest {
protected:
    void SetUp() override {
        ValidatedGpuTest::SetUp();
        device = Device::systemDefault();
    }
    std::shared_ptr<Device> device;
};

TEST_F(ComputeLayer, TheChosenDeviceHasAComputeQueueAndLimits) {
    EXPECT_FALSE(device->info().name.empty());
    // The chosen device must allow 2D images at least 4096 on a side.
    EXPECT_GE(device->info().maxImageDimension2D, 4096u);
    EXPECT_EQ(Device::systemDefault(), device);  // one default device per process
}

TEST_F(ComputeLayer, ShaderLibraryFilesThatAreMissingOrNotSpirvGiveErrors) {
    const auto missing = ShaderLibrary::fromFile(device, "/nonexistent/UQShaders.spv");
    ASSERT_FALSE(missing);
    // The error must name the path it could not open.
    EXPECT_NE(missing.error().description().find("/nonexistent/UQShaders.spv"), std::string::npos);

    // A GLSL source file with the .spv extension is written to gtest's temporary directory. It
    // must be refused by its content, not its name.
    const auto text = std::filesystem::path(::testing::TempDir()) / "not-spirv.spv";
    std::ofstream(text) << "#version 450\nvoid main() {}\n";
    const auto refused = ShaderLibrary::fromFile(device, text);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().description().find("not a SPIR-V module"), std::string::npos) << refused.error().description();
}

TEST_F(ComputeLayer, PipelinesOfMissingFunctionsAreErrors) {
    auto library = ShaderLibrary::fromWords(device, libraryWords("UQShaders"));
    ASSERT_TRUE(library) << library.error().description();
    // function() finds entry points by name. ComputePipeline::create fails for a name the library
    // lacks and names it in the error; the empty braces are its binding list.
    EXPECT_TRUE((*library)->function("uq_texture_histogram"));
    const auto missing = ComputePipeline::create(*library, "uq_no_such_kernel", {});
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().description().find("uq_no_such_kernel"), std::string::npos);
}

TEST_F(ComputeLayer, MemoryBlocksPlaceRangesFirstFitAndTakeThemBack) {
    // A 1024-byte block placed first-fit: 100 bytes at 0, the next 100 at 128 (the first
    // 64-aligned offset past 100), and 700 at 256 (the first 256-aligned offset past 228), ending
    // at 956.
    auto block = MemoryBlock::create(device, 1024, 0);
    ASSERT_TRUE(block) << block.error().description();
    MemoryBlock& b = **block;
    EXPECT_EQ(b.reserve(100, 64), 0u);
    EXPECT_EQ(b.reserve(100, 64), 128u);  // aligned after the first
    EXPECT_EQ(b.reserve(700, 256), 256u);
    EXPECT_EQ(b.reserve(100, 64), std::nullopt);  // 956 … 1024 is too small once aligned
    // usedSize counts the requested bytes, 100 + 100 + 700, not the alignment padding.
    EXPECT_EQ(b.usedSize(), 900u);
    b.release(128);
    // The gap from 100 to 256 takes 64 aligned bytes at 128.
    EXPECT_EQ(b.reserve(64, 64), 128u);  // the freed gap is found again
    // Releasing every offset empties the block, so a reservation of its whole size fits at 0
    // again.
    b.release(0), b.release(128), b.release(256);
    EXPECT_EQ(b.usedSize(), 0u);
    EXPECT_EQ(b.reserve(1024, 1024), 0u);
    EXPECT_EQ(b.reserve(1, 3), std::nullopt);  // not a power of two
}

TEST_F(ComputeLayer, ImagesAreCheckedBeforeTheyAreMade) {
    EXPECT_FALSE(Image2D::create(device, {.format = VK_FORMAT_R8G8B8A8_UNORM, .width = 0, .height = 8}));
    const std::uint32_t tooWide = device->info().maxImageDimension2D + 1;
    const auto huge = Image2D::create(device, {.format = VK_FORMAT_R8G8B8A8_UNORM, .width = tooWide, .height = 1});
    ASSERT_FALSE(huge);
    EXPECT_NE(huge.error().description().find("larger than the device allows"), std::string::npos);
}

TEST_F(ComputeLayer, BuffersAndImagesRoundTripThroughCommandBuffers) {
    const CommandQueue queue(device);
    // A 5 × 3 RGBA8 image takes 60 bytes, the size of both staging buffers.
    auto image = Image2D::create(device, {.format = VK_FORMAT_R8G8B8A8_UNORM, .width = 5, .height = 3});
    ASSERT_TRUE(image) << image.error().description();
    auto up = Buffer::create(device, 5 * 3 * 4, 0);
    auto down = Buffer::create(device, 5 * 3 * 4, 0);
    ASSERT_TRUE(up && down);
    // The pattern i · 3 stays below 256 and starts at 0, so it differs from the 0xff fill of the
    // download buffer.
    for (int i = 0; i < 60; ++i) static_cast<std::uint8_t*>((*up)->contents())[i] = static_cast<std::uint8_t>(i * 3);
    auto commandBuffer = queue.commandBuffer();
    ASSERT_TRUE(commandBuffer);
    (*commandBuffer)->setLabel("round trip");
    EXPECT_EQ((*commandBuffer)->label(), "round trip");
    (*commandBuffer)->fillBuffer(*down, 0xffffffffu);
    (*commandBuffer)->copyBufferToImage(*up, *image);
    (*commandBuffer)->copyImageToBuffer(*image, *down);
    // The fill, upload and download are recorded in that order and run only on commit. Because the
    // download buffer is filled first, a copy that never ran cannot match the upload.
    ASSERT_TRUE((*commandBuffer)->commit());
    // The host reads the buffers' contents only after the wait returns.
    ASSERT_TRUE((*commandBuffer)->waitUntilCompleted());
    EXPECT_EQ(std::memcmp((*up)->contents(), (*down)->contents(), 60), 0);
    EXPECT_FALSE((*commandBuffer)->commit()) << "committed twice";
}

TEST_F(ComputeLayer, RecordingMistakesSurfaceOnCommitAndNothingRuns) {
    auto library = ShaderLibrary::fromWords(device, libraryWords("UQShaders"));
    ASSERT_TRUE(library);
    // The histogram pipeline is declared with a sampled image at binding 0 and a storage buffer at
    // binding 8.
    auto pipeline = ComputePipeline::create(*library, "uq_texture_histogram",
                                            {{0, BindingKind::sampledImage}, {8, BindingKind::storageBuffer}});
    ASSERT_TRUE(pipeline) << pipeline.error().description();
    auto image = Image2D::create(device, {.format = VK_FORMAT_R8G8B8A8_UNORM, .width = 4, .height = 4});
    ASSERT_TRUE(image);
    const CommandQueue queue(device);

    // Each mistake records a fault into an encoder. The calls themselves are accepted, and the
    // fault appears only as commit's error, whose description must contain the expected text.
    struct Mistake {
        const char* expected;
        void (*record)(ComputeEncoder&, const std::shared_ptr<ComputePipeline>&, const std::shared_ptr<Image2D>&);
    };
    const Mistake mistakes[] = {
        {"binding 8 is not set",
         [](ComputeEncoder& e, const auto& p, const auto& i) {
             e.setComputePipelineState(p);
             e.setTexture(i, 0);
             // Only the image at binding 0 is set, so binding 8 stays empty.
             e.dispatchThreadgroups({1, 1, 1}, p->threadsPerThreadgroup());
         }},
        {"thread-group size differs",
         [](ComputeEncoder& e, const auto& p, const auto&) {
             e.setComputePipelineState(p);
             // 8 × 8 × 1 is expected to differ from the histogram pipeline's own group size.
             e.dispatchThreadgroups({1, 1, 1}, {8, 8, 1});
         }},
        {"no pipeline is set", [](ComputeEncoder& e, const auto&, const auto&) { e.dispatchThreadgroups({1, 1, 1}, {1, 1, 1}); }},
    };
    for (const Mistake& mistake : mistakes) {
        // Each case gets its own command buffer and encoder.
        auto commandBuffer = queue.commandBuffer();
        ASSERT_TRUE(commandBuffer);
        ComputeEncoder encoder = (*commandBuffer)->computeCommandEncoder();
        mistake.record(encoder, *pipeline, *image);
        encoder.endEncoding();
        const Status committed = (*commandBuffer)->commit();
        ASSERT_FALSE(committed) << mistake.expected;
        EXPECT_NE(committed.error().description().find(mistake.expected), std::string::npos)
            << committed.error().description();
    }
    // A buffer whose encoder was never ended is not submitted either.
    auto open = queue.commandBuffer();
    ASSERT_TRUE(open);
    // The encoder stays alive, but endEncoding is never called on it.
    ComputeEncoder forgotten = (*open)->computeCommandEncoder();
    EXPECT_FALSE((*open)->commit());
}

TEST(ValidationLayer, ReportsMisuseAsCountedMessages) {
    // Without the layer the test fails rather than being skipped.
    if (!Instance::validationLayerAvailable()) GTEST_FAIL() << "the Khronos validation layer is not installed";
    // A separate instance with validation on, and a device made from it, rather than the default
    // device.
    auto instance = Instance::create({.applicationName = "validation check", .validation = true});
    ASSERT_TRUE(instance) << instance.error().description();
    ASSERT_TRUE((*instance)->validationEnabled());
    auto device = Device::create(*instance);
    ASSERT_TRUE(device) << device.error().description();
    // A buffer with no usage at all is invalid usage (harmless to the driver); the layer must say so.
    const VkBufferCreateInfo info{.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO, .size = 16, .usage = 0};
    VkBuffer buffer = VK_NULL_HANDLE;
    ::testing::internal::CaptureStderr();
    // stderr is captured around the call because the layer's messages are expected there. The
    // buffer is destroyed only if creation succeeded.
    if (vkCreateBuffer((*device)->handle(), &info, nullptr, &buffer) == VK_SUCCESS && buffer != VK_NULL_HANDLE) {
        vkDestroyBuffer((*device)->handle(), buffer, nullptr);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The instance counts each message it receives, so at least one must have arrived.
    EXPECT_GE((*instance)->validationMessageCount(), 1u);
    EXPECT_NE(said.find("Vulkan validation: "), std::string::npos);
}

}  // namespace
}  // namespace platform::compute
