// The uq3d-export command as a user runs it: its output, its exit status and its one error line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "program_run.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

ProgramRun runExport(const std::string& arguments) {
    // The arguments are appended to the command line as they are, so each string is split by the
    // shell. AREOLUX_BINARY_DIR comes from the build.
    return runCommand(std::string(AREOLUX_BINARY_DIR) + "/bin/uq3d-export " + arguments);
}

}  // namespace

TEST(Uq3dExport, MeshAsJsonAndObj) {
    // One slice and one stack give 4 vertices of 8 numbers each and 6 indices. The whole output
    // text is compared exactly, so number formatting is part of the contract.
    const ProgramRun json = runExport("cylinder 1 1 1 1 1");
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out,
              "{\"vertices\":[0.0,-0.5,1.0,0.0,0.0,1.0,0.0,1.0,1.7484555e-07,-0.5,1.0,1.7484555e-07,0.0,1.0,1.0,1.0,"
              "0.0,0.5,1.0,0.0,0.0,1.0,0.0,0.0,1.7484555e-07,0.5,1.0,1.7484555e-07,0.0,1.0,1.0,0.0],"
              "\"indices\":[0,1,2,2,1,3],\"numberOfVertices\":4,\"numberOfElements\":6}\n");
    EXPECT_EQ(json.err, "");

    const ProgramRun obj = runExport("--format obj cylinder 1 1 1 1 1");
    EXPECT_EQ(obj.status, 0) << obj.err;
    // The OBJ output numbers vertices from 1 and uses one index for position, texture and normal.
    // Its floats carry nine significant digits where the JSON output carries fewer.
    EXPECT_EQ(obj.out,
              "# cylinder\n# 4 vertices, 2 triangles\no cylinder\n"
              "v 0 -0.5 1\nv 1.74845553e-07 -0.5 1\nv 0 0.5 1\nv 1.74845553e-07 0.5 1\n"
              "vn 0 0 1\nvn 1.74845553e-07 0 1\nvn 0 0 1\nvn 1.74845553e-07 0 1\n"
              "vt 0 0\nvt 1 0\nvt 0 1\nvt 1 1\n"
              "f 1/1/1 2/2/2 3/3/3\nf 3/3/3 2/2/2 4/4/4\n");
}

TEST(Uq3dExport, MathSelectors) {
    struct Case { const char* arguments; const char* output; };
    // The UQMath modAngle prints a whole number (330), while the scene version prints a double
    // (355.0 for −725). The line-sphere result starts with the hit count, 2, followed by both hit
    // points.
    const Case cases[] = {
        {"vectorFromTheta:phi:orbit: 30 60 10", "[2.5,-8.6602545,4.330127]\n"},
        {"modAngle: -725", "355.0\n"},
        {"UQMath.modAngle: -30.7", "330\n"},
        {"shortestAngleBetween:and: 10 350", "-340.0\n"},
        {"angleFromPoint: -1 0", "270.0\n"},
        {"angleBetweenVectorA:vectorB: 0 1 0 1 0 0", "90.0\n"},
        {"intersectLinesPointA:pointB:pointC:pointD: 0 0 2 2 0 2 2 0", "[1.0,1.0]\n"},
        // Numbers JSON has no word for print as JavaScript writes them, as they always have.
        {"UQMath.intersectLinesPointA:pointB:pointC:pointD: 0 0 2 0 0 1 2 1", "[Infinity,Infinity]\n"},
        {"UQMath.intersectLinesPointA:pointB:pointC:pointD: -1 -1 1 1 -1 1 1 -1", "[0.0,0.0]\n"},
        {"UQ3DDegreesToRadians -inf", "-Infinity\n"},
        {"UQ3DDegreesToRadians nan", "NaN\n"},
        {"vectorFromTheta:phi:orbit: 30 60 inf", "[NaN,NaN,NaN]\n"},
        {"modAngle: -.5", "359.5\n"},  // an argument that starts with a dash is a value
        {"sphereLineIntersectionLineFrom:lineTo:sphereCenter:radius:intersection1:intersection2: -5 0 0 5 0 0 0 0 0 2",
         "[2,2.0,0.0,0.0,-2.0,0.0,0.0]\n"},
        {"SCNMatrix4MultMatrix:vector: 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 1 -2 3 -4", "[1.0,-2.0,3.0,-4.0]\n"},
        {"ortho:right:bottom:top:near:far:zoom:orientation: -1 1 -1 1 1 10 1 4",
         "[0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0]\n"},
        {"UQ3DDegreesToRadians 180", "3.1415927\n"},
    };
    for (const Case& c : cases) {
        // Each row runs through the math subcommand, and every row must succeed with exit status
        // 0.
        const ProgramRun run = runExport(std::string("math ") + c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments << ": " << run.err;
        EXPECT_EQ(run.out, c.output) << c.arguments;
    }
}

TEST(Uq3dExport, TheHelpSaysHowNumbersJsonLacksArePrinted) {
    EXPECT_THAT(runExport("--help").out, HasSubstr("bare tokens Infinity, -Infinity and NaN"));
}

TEST(Uq3dExport, BadArgumentsGiveOneErrorLineAndStatus2) {
    struct Case { const char* arguments; const char* message; };
    // Library refusals such as the sphere and ovoid ones surface with their own messages, so the
    // command adds no text of its own to them.
    const Case cases[] = {
        {"", "no primitive given"},
        {"sphere 1 4 2 --format obj --format json", "--format"},
        {"math --format obj modAngle: 3", "math prints JSON only"},
        {"sphere 1 0 2", "UQ3DSphere: longs must be at least 1 (got 0); the mesh is empty"},
        {"cone 1 1", "cone takes 6 arguments"},
        {"sphere 1 x 2", "argument 2 \"x\" is not a whole number"},
        {"cylinder 1 1 8 1 2", "argument 5 \"2\" is not 0 or 1"},
        {"teapot 1", "unexpected argument \"teapot\""},
        {"sphere 1 4 2 --format xml", "unknown format \"xml\""},
        {"sphere 1 4 2 --colour", "unknown option \"--colour\""},
        {"math nosuch: 1", "unknown math selector \"nosuch:\""},
        {"math UQMath.modAngle: 1 2", "takes 1 arguments"},
        {"terrain /nonexistent/terrain.png 0 1 1 1 2 2", "cannot read the terrain picture"},
        {"ovoid 1 2 0.5 8 8", "UQ3DOvoid: k * b * cos(theta) reaches +-1"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runExport(c.arguments);
        // Every bad call must exit with 2 and print nothing to stdout. Exactly one newline on
        // stderr means a single error line with the program's prefix.
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_THAT(run.err, StartsWith("uq3d-export: ")) << c.arguments;
        EXPECT_THAT(run.err, HasSubstr(c.message)) << c.arguments;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.arguments;
    }
}
