// uq-scope as a user runs it: scopes written as PNG, histograms printed as JSON, and one line
// with status 2 for bad arguments and unreadable pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "gpu_pictures.h"
#include "imaging/image_context.h"
#include "imaging/image_loading.h"
#include "program_run.h"

namespace {

namespace fs = std::filesystem;

class UqScope : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep concurrent runs, and the tests of one run, from
        // writing into the same directory.
        dir = fs::path(::testing::TempDir()) / ("uq-scope-" + std::to_string(getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    // remove_all takes away the pictures each test wrote and the scopes the program wrote, so no
    // test sees another's files.
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program with the validation layer on: it must stay silent but for the GPU kit's
    // one line naming how it counts histograms on a CPU device, which is taken out of err.
    ProgramRun run(const std::string& arguments, const std::string& environment = "AREOLUX_VULKAN_VALIDATION=1") {
        // The environment assignments come before the quoted program path, so the shell sets them
        // for this one command only. The default turns validation on, and the no-device test
        // passes its own driver variables instead.
        ProgramRun r = runCommand(environment + " " + shellQuoted(UQ_SCOPE_PROGRAM) + " " + arguments);
        // The pattern matches the kit line at the start of err or after a newline, naming either
        // counting method. format_first_only removes only the first such line, and "$1" puts back
        // the newline that came before it, so the lines around it stay as they were.
        static const std::regex kitLine("(^|\n)GPU kit: texture histograms on [^\n]* by (the kernel|the kit's CPU count)[^\n]*\n");
        r.err = std::regex_replace(r.err, kitLine, "$1", std::regex_constants::format_first_only);
        return r;
    }
    // Encodes the bitmap with the CPU PNG path into the test's directory and returns the file's
    // path for the command line.
    fs::path picture(const std::string& name, const imaging::Bitmap& pixels) {
        const fs::path file = dir / name;
        const auto png = imaging::expanded::pngRepresentationUseCPU(imaging::imageFromBitmap(pixels), true);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the path is returned.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
        return file;
    }
    fs::path dir;
};

// Counts newline characters, so one line ending in "\n" counts 1, and a message without a final
// newline counts one less than its lines.
int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(UqScope, HelpAndVersion) {
    const ProgramRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--histogram"), std::string::npos);
    EXPECT_NE(help.out.find("--type"), std::string::npos);
    const ProgramRun version = run("--version");
    EXPECT_EQ(version.status, 0);
    // out must be exactly the program name, the build's version and one newline.
    EXPECT_EQ(version.out, std::string("uq-scope ") + AREOLUX_VERSION + "\n");
}

TEST_F(UqScope, BadArgumentsGiveOneLineAndStatusTwo) {
    const std::string in = shellQuoted(picture("in.png", gpu_pictures::flat(8, 8, {9, 9, 9, 255})).string());
    // Each case pairs arguments with a word the error line must contain. No input names IN, and a
    // picture without a mode names --out. An unknown type or option names itself, and --histogram
    // refuses both --out and --type.
    const std::pair<std::string, std::string> cases[] = {
        {"", "IN"},
        {in, "--out"},
        {in + " --out x.png --type vivid", "--type"},
        {in + " --out x.png --colour red", "--colour"},
        {in + " --histogram --out x.png", "--out"},
        {in + " --histogram --type luma", "--type"},
    };
    for (const auto& [arguments, named] : cases) {
        const ProgramRun r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        // Since lines counts newlines, the single message must also end in one.
        EXPECT_EQ(lines(r.err), 1) << arguments << ": " << r.err;
        EXPECT_NE(r.err.find(named), std::string::npos) << arguments << ": " << r.err;
        EXPECT_EQ(r.out, "") << arguments;
    }
}

TEST_F(UqScope, UnreadablePicturesGiveOneLineAndStatusTwo) {
    const fs::path notAPicture = dir / "notes.png";
    // The text file has a .png name, so the program cannot tell it is not a picture by its
    // extension alone.
    std::ofstream(notAPicture) << "these are not pixels";
    // A JPEG cut short: its header reads, its pixels do not.
    const fs::path jpeg = dir / "cut.jpg";
    imaging::expanded::jpegRepresentationWithCompressionQuality(
        imaging::imageFromBitmap(gpu_pictures::greyRamp(400, 300)), 0.9f, nullptr, true);
    {
        const auto bytes = imaging::expanded::jpegRepresentationWithCompressionQuality(
            imaging::imageFromBitmap(gpu_pictures::greyRamp(400, 300)), 0.9f, nullptr, true);
        // Only the first third of the encoded bytes is written (size() / 3, rounded down).
        std::ofstream(jpeg, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), bytes->size() / 3);
    }
    // A missing file, a text file and a truncated JPEG are each tried with both modes, six runs in
    // all, and every message must name the file.
    for (const fs::path& file : {dir / "missing.png", notAPicture, jpeg}) {
        for (const std::string& mode : {std::string("--out ") + shellQuoted((dir / "o.png").string()), std::string("--histogram")}) {
            const ProgramRun r = run(shellQuoted(file.string()) + " " + mode);
            EXPECT_EQ(r.status, 2) << file << " " << mode << ": " << r.err;
            EXPECT_EQ(lines(r.err), 1) << file << " " << mode << ": " << r.err;
            EXPECT_NE(r.err.find(file.filename().string()), std::string::npos) << r.err;
        }
    }
    // No failed run may leave a scope behind.
    EXPECT_FALSE(fs::exists(dir / "o.png"));
}

TEST_F(UqScope, WritesTheScopeOfAPictureAsPng) {
    // A 2:1 picture, so every type is expected at 512 × 256.
    const fs::path in = picture("wide.png", gpu_pictures::greyRamp(1024, 512));
    for (const char* type : {"blend", "parade", "luma"}) {
        const fs::path out = dir / (std::string(type) + ".png");
        const ProgramRun r = run(shellQuoted(in.string()) + " --out " + shellQuoted(out.string()) + " --type " + type);
        ASSERT_EQ(r.status, 0) << r.err;
        // run() has already taken out the kit line, so any other text on err, such as a validation
        // message, fails here.
        EXPECT_EQ(r.err, "") << "no validation messages, no logs";
        const imaging::ImageLoadResult scope = imaging::loadImageFile(out);
        ASSERT_TRUE(scope.ok()) << type;
        EXPECT_EQ(scope.image.extent(), (imaging::Rect{0, 0, 512, 256})) << type;
    }
}

TEST_F(UqScope, PrintsTheTextureHistogramAsJson) {
    // Red follows the column, 0 to 255, so each red level appears once in each of the 3 rows.
    // Green is 7 across the 256 pixels of the top row and 0 in the other two rows.
    const fs::path in = picture("levels.png", gpu_pictures::bitmap(256, 3, [](int x, int y) {
        return gpu_pictures::Rgba{std::uint8_t(x), std::uint8_t(y == 0 ? 7 : 0), 0, 255};
    }));
    const ProgramRun r = run("--histogram " + shellQuoted(in.string()));
    ASSERT_EQ(r.status, 0) << r.err;
    // Only entries whose A count is 0 match. Below, the k-th match is read as level k + 1, so the
    // 255 matches must cover levels 1 to 255 in order.
    const std::regex entry(R"(\{"R":(\d+),"G":(\d+),"B":(\d+),"A":0\})");
    std::vector<std::array<int, 3>> entries;
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), entry); it != std::sregex_iterator(); ++it) {
        entries.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3])});
    }
    ASSERT_EQ(entries.size(), 255u) << r.out.substr(0, 200);
    EXPECT_EQ(r.out.front(), '[');
    // The output must be a single JSON array followed by a newline.
    EXPECT_EQ(r.out.substr(r.out.size() - 2), "]\n");
    for (std::size_t k = 0; k < 255; ++k) {
        EXPECT_EQ(entries[k][0], 3) << "each red level once per row, level " << k + 1;
        // Level 7 counts the top row's 256 green pixels, and no other level counts any green.
        EXPECT_EQ(entries[k][1], k + 1 == 7 ? 256 : 0) << k + 1;
        EXPECT_EQ(entries[k][2], 0);
    }
}

// The Vulkan loader gets driver files that do not exist, so it finds no driver. Status 1 for a
// missing device keeps it apart from status 2 for bad input.
TEST_F(UqScope, WithoutAVulkanDeviceItSaysSoAndFails) {
    const fs::path in = picture("in.png", gpu_pictures::flat(8, 8, {9, 9, 9, 255}));
    const ProgramRun r = run(shellQuoted(in.string()) + " --out " + shellQuoted((dir / "o.png").string()),
                             "VK_DRIVER_FILES=/nonexistent.json VK_ICD_FILENAMES=/nonexistent.json");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("uq-scope: no Vulkan device"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "o.png"));
}

}  // namespace
