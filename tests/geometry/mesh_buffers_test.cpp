// The containers, the buffer factory, the log line and the export shared by every primitive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "geometry/uq3d_c_array.h"
#include "geometry/uq3d_glvbo_factory.h"
#include "geometry/uq3d_growable_array.h"
#include "geometry/uq3d_log.h"
#include "geometry/uq3d_primitive.h"
#include "log_capture.h"

using ::testing::ElementsAre;

namespace {

// Only the value-returning byte upload logs at INFO without a concrete factory; every other
// operation, including its target-id overload, logs at ERROR.
const std::string uploadInfo =
    "UQ3D : INFO  : UQ3DGLVBOFactory.createBufferFromUnsignedCharArray: not initialised with concrete factory";
const std::string deleteError = "UQ3D : ERROR : UQ3DGLVBOFactory.deleteBuffer: not initialised with concrete factory";

// A primitive that writes whatever the test gives it.
class ScriptedPrimitive : public UQ3DPrimitive {
public:
    // constructVBOData runs after the members are initialised, so the fillVertexData override it
    // calls reads the given data; building also uploads the vertex and index buffers.
    ScriptedPrimitive(std::vector<float> vertices, std::vector<std::uint16_t> indices)
        : vertices_(std::move(vertices)), indices_(std::move(indices)) {
        constructVBOData();
    }
    // Floats are appended unchanged, eight per vertex in the order position, normal, texture
    // coordinate, which is how the export test reads them back.
    void fillVertexData(UQ3DFloatArray& vertices, UQ3DUShortArray& indices) override {
        for (float v : vertices_) vertices.add(v);
        for (std::uint16_t i : indices_) indices.add(i);
    }

private:
    std::vector<float> vertices_;
    std::vector<std::uint16_t> indices_;
};

// Records what reaches it and answers increasing ids.
class RecordingFactory : public UQ3DGLVBOConcreteFactory {
public:
    std::vector<std::string> calls;
    // record pre-increments, so the first buffer id handed out is 42, then 43, 44 and so on.
    std::uint32_t nextId = 41;

    std::uint32_t createBufferFromArray(const float*, std::uint32_t) override { return record("array"); }
    std::uint32_t createBufferFromFloatArray(const UQ3DFloatArray&) override { return record("float"); }
    std::uint32_t createBufferFromElementArray(const std::uint16_t*, std::uint32_t) override { return record("element"); }
    std::uint32_t createBufferFromUShortElementArray(const UQ3DUShortArray&) override { return record("ushort"); }
    // The sized byte upload records its byte count, which is how the tests see 32 bytes per vertex
    // and 2 per index.
    std::uint32_t createBufferFromUnsignedCharArray(const std::uint8_t*, std::uint32_t size) override {
        return record("bytes " + std::to_string(size));
    }
    void createBufferFromArray(const float*, std::uint32_t, std::uint32_t) override { record("array@"); }
    void createBufferFromFloatArray(const UQ3DFloatArray&, std::uint32_t) override { record("float@"); }
    void createBufferFromElementArray(const std::uint16_t*, std::uint32_t, std::uint32_t) override { record("element@"); }
    void createBufferFromUShortElementArray(const UQ3DUShortArray&, std::uint32_t) override { record("ushort@"); }
    void createBufferFromUnsignedCharArray(const std::uint8_t*, std::uint32_t, std::uint32_t) override { record("bytes@"); }
    void deleteBuffer(std::uint32_t id) override { record("delete " + std::to_string(id)); }

private:
    std::uint32_t record(std::string call) {
        calls.push_back(std::move(call));
        return ++nextId;
    }
};

class FactoryTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps a concrete factory installed by one test out of the shared
    // instance seen by the next.
    void SetUp() override { UQ3DGLVBOFactory::resetInstance(); }
    void TearDown() override { UQ3DGLVBOFactory::resetInstance(); }
    LogCapture log;
};

}  // namespace

TEST(GrowableArray, CapacityIsTheNextPowerOfTwoAndDoublesWhenFull) {
    struct Case { std::uint32_t size; std::int32_t capacity; };
    // Capacity is the smallest power of two at least the size, with 0 kept as 0: 3 gives 4 and 5
    // gives 8.
    for (Case c : {Case{1, 1}, Case{3, 4}, Case{4, 4}, Case{5, 8}, Case{0, 0}}) {
        EXPECT_EQ(UQ3DFloatArray(c.size).capacity(), c.capacity) << "size " << c.size;
    }
    UQ3DFloatArray grown(5);
    // The count starts at 0 and capacity at 8, so the ninth add doubles the capacity to 16 and
    // keeps every value.
    for (int i = 0; i < 9; ++i) grown.add(static_cast<float>(i) * 0.5f);
    EXPECT_EQ(grown.capacity(), 16);
    EXPECT_EQ(grown.size(), 9);
    EXPECT_EQ(grown.get(8), 4.0f);

    UQ3DUShortArray empty(0u);
    // resize from capacity 0 yields 1 rather than doubling 0.
    empty.resize();
    EXPECT_EQ(empty.capacity(), 1);

    const std::uint16_t source[] = {7, 8, 9};
    // The copying constructor also rounds the count up to a power of two, 3 → 4.
    UQ3DUShortArray copied(3, source);
    EXPECT_EQ(copied.capacity(), 4);
    EXPECT_EQ(copied.get(2), 9);
    // The default constructor starts at capacity 1, unlike an explicit size of 0.
    EXPECT_EQ(UQ3DFloatArray().capacity(), 1);
}

TEST(GrowableArray, OutOfBoundsReadLogsAndYieldsZero) {
    LogCapture log;
    UQ3DFloatArray values;
    values.add(3.5f);
    values.add(4.5f);
    // An out-of-range get returns 0 and logs the valid range [0, count − 1]; it does not abort.
    EXPECT_EQ(values.get(-1), 0.0f);
    EXPECT_EQ(values.get(2), 0.0f);
    EXPECT_EQ(values.get(1), 4.5f);
    EXPECT_THAT(log.lines, ElementsAre("UQ3D : ERROR : Requested index -1 is out of bounds [0, 1]",
                                       "UQ3D : ERROR : Requested index 2 is out of bounds [0, 1]"));
}

TEST(CArray, GrowsKeepsElementsAndClears) {
    struct Pair { double a; int b; };
    // UQ3DArray stores opaque elements of the given byte size and copies each one from the pointer
    // passed to add; five adds grow the capacity to 8.
    UQ3DArray array(sizeof(Pair));
    for (int i = 0; i < 5; ++i) {
        const Pair p{i * 1.5, i};
        array.add(&p);
    }
    EXPECT_EQ(array.count(), 5u);
    EXPECT_EQ(array.capacity(), 8u);
    EXPECT_EQ(static_cast<const Pair*>(array.get(3))->b, 3);
    EXPECT_EQ(static_cast<const Pair*>(array.get(4))->a, 6.0);
    // clear resets the count but keeps the allocation.
    array.clear();
    EXPECT_EQ(array.count(), 0u);
    EXPECT_EQ(array.capacity(), 8u);

    const int source[] = {1, 2, 3, 4, 5};
    UQ3DArray copied(sizeof(int), source, 5);
    EXPECT_EQ(copied.capacity(), 8u);
    EXPECT_EQ(*static_cast<const int*>(copied.get(4)), 5);
    // An explicit capacity of 0 becomes 1 here, whereas UQ3DFloatArray keeps 0.
    EXPECT_EQ(UQ3DArray(sizeof(int), 0u).capacity(), 1u);
}

TEST(CArrayDeathTest, ReadingPastTheCountStopsTheProcess) {
    UQ3DArray array(sizeof(int));
    const int one = 1;
    array.add(&one);
    // Unlike the growable arrays, reading past the count fails an assertion and ends the process;
    // the death test matches the assertion text.
    EXPECT_DEATH(array.get(1), "index < array->count");
}

TEST(Log, FormatsLevelNamesAndNilMessage) {
    LogCapture log;
    UQ3DLog(UQ3DLogLevelDebug, "a %d", 1);
    UQ3DLog(UQ3DLogLevelInfo, "b %s", "x");
    UQ3DLog(UQ3DLogLevelWarn, "c");
    UQ3DLog(UQ3DLogLevelError, "d %.1f", 2.5);
    // Level names are padded to five characters; an unknown level prints as INFO while the sink
    // still receives 7, and a null format logs a <nil message> placeholder.
    UQ3DLog(7, "e");
    UQ3DLog(UQ3DLogLevelError, nullptr);
    EXPECT_THAT(log.lines, ElementsAre("UQ3D : DEBUG : a 1", "UQ3D : INFO  : b x", "UQ3D : WARN  : c",
                                       "UQ3D : ERROR : d 2.5", "UQ3D : INFO  : e", "UQ3D : ERROR : <nil message>"));
    EXPECT_THAT(log.levels, ElementsAre(0, 1, 2, 3, 7, 3));
}

TEST_F(FactoryTest, WithoutConcreteFactoryEveryOperationLogsItsLine) {
    // Without a concrete factory each call logs one line in call order, and each value-returning
    // call returns 0.
    auto factory = UQ3DGLVBOFactory::sharedInstance();
    const float floats[] = {1};
    const std::uint16_t shorts[] = {1};
    const std::uint8_t bytes[] = {1};
    UQ3DFloatArray floatArray;
    UQ3DUShortArray shortArray;
    EXPECT_EQ(factory->createBufferFromArray(floats, 1), 0u);
    factory->createBufferFromArray(floats, 1, 2);
    EXPECT_EQ(factory->createBufferFromFloatArray(floatArray), 0u);
    factory->createBufferFromFloatArray(floatArray, 2);
    EXPECT_EQ(factory->createBufferFromElementArray(shorts, 1), 0u);
    factory->createBufferFromElementArray(shorts, 1, 2);
    EXPECT_EQ(factory->createBufferFromUShortElementArray(shortArray), 0u);
    factory->createBufferFromUShortElementArray(shortArray, 2);
    EXPECT_EQ(factory->createBufferFromUnsignedCharArray(bytes, 1), 0u);
    factory->createBufferFromUnsignedCharArray(bytes, 1, 2);
    factory->deleteBuffer(5);
    const std::string tail = ": not initialised with concrete factory";
    EXPECT_THAT(log.lines,
                ElementsAre("UQ3D : ERROR : UQ3DGLVBOFactory.createBufferFromArray" + tail,
                            "UQ3D : ERROR : UQ3DGLVBOFactory.createBufferFromArray" + tail,
                            "UQ3D : ERROR : UQ3DGLVBOFactory.createBufferFromFloatArray" + tail,
                            "UQ3D : ERROR : UQ3DGLVBOFactory.createBufferFromFloatArray" + tail,
                            "UQ3D : ERROR : UQ3DGLVBOFactory.createBufferFromElementArray" + tail,
                            "UQ3D : ERROR : UQ3DGLVBOFactory.createBufferFromElementArray" + tail,
                            "UQ3D : ERROR : UQ3DGLVBOFactory.createBufferFromUShortElementArray" + tail,
                            "UQ3D : ERROR : UQ3DGLVBOFactory.createBufferFromUShortElementArray" + tail,
                            uploadInfo,
                            "UQ3D : ERROR : UQ3DGLVBOFactory.createBufferFromUnsignedCharArray" + tail,
                            deleteError));
}

// Building a primitive uploads two byte buffers and releasing it deletes two; without a concrete
// factory both ids stay 0.
TEST_F(FactoryTest, BuildingAndReleasingAPrimitiveLogsTwoUploadsAndTwoDeletes) {
    {
        // One vertex of eight floats and one triangle that repeats index 0.
        ScriptedPrimitive mesh({0, 0, 0, 0, 0, 1, 0, 0}, {0, 0, 0});
        EXPECT_THAT(log.lines, ElementsAre(uploadInfo, uploadInfo));
        EXPECT_EQ(mesh.vboData()->vboIndex, 0u);
        EXPECT_EQ(mesh.indicesBufferId(), 0u);
        // Clearing here leaves only the lines the destructor logs at scope exit.
        log.clear();
    }
    EXPECT_THAT(log.lines, ElementsAre(deleteError, deleteError));
}

TEST_F(FactoryTest, ConcreteFactoryReceivesUploadsAndDeletesAndResetDropsIt) {
    auto concrete = std::make_shared<RecordingFactory>();
    UQ3DGLVBOFactory::sharedInstance()->setConcreteFactory(concrete);
    {
        // One vertex is 8 floats = 32 bytes and three indices are 6 bytes, given ids 42 and 43.
        ScriptedPrimitive mesh({1, 2, 3, 0, 0, 1, 0.5f, 0.5f}, {0, 0, 0});
        EXPECT_EQ(mesh.vboData()->vboIndex, 42u);
        EXPECT_EQ(mesh.indicesBufferId(), 43u);

        // The same record again changes nothing; a new record uploads both buffers again.
        mesh.setVBOData(mesh.vboData());
        EXPECT_EQ(concrete->calls.size(), 2u);
        // A copy of the record: the pointer differs while the contents match, and it still
        // triggers a fresh upload of both buffers.
        auto replacement = std::make_shared<UQ3DGLVBOData>(*mesh.vboData());
        mesh.setVBOData(replacement);
        EXPECT_EQ(mesh.vboData(), replacement);
        EXPECT_EQ(replacement->vboIndex, 44u);
        EXPECT_EQ(mesh.indicesBufferId(), 45u);
    }
    // At destruction the index buffer (45) is deleted before the vertex buffer (44), and with a
    // concrete factory nothing is logged.
    EXPECT_THAT(concrete->calls, ElementsAre("bytes 32", "bytes 6", "bytes 32", "bytes 6", "delete 45", "delete 44"));
    EXPECT_TRUE(log.lines.empty());

    // Resetting drops the concrete factory, so the next upload falls back to logging and returning
    // 0.
    UQ3DGLVBOFactory::resetInstance();
    EXPECT_EQ(UQ3DGLVBOFactory::sharedInstance()->createBufferFromUnsignedCharArray(nullptr, 0), 0u);
    EXPECT_THAT(log.lines, ElementsAre(uploadInfo));
}

TEST(Mesh, PlainMeshKeepsCopiesAndDerivesTheVertexCount) {
    LogCapture log;
    // A fresh mesh has no data, a position offset of −1, a bone-weight size of 1 and normalisation
    // off.
    auto mesh = UQ3DGLMesh::mesh();
    EXPECT_EQ(mesh->vertexData(), nullptr);
    EXPECT_EQ(mesh->numberOfVertices(), 0u);
    EXPECT_EQ(mesh->vboData()->positionOffset, -1);
    EXPECT_EQ(mesh->vboData()->boneWeightSize, 1u);
    EXPECT_FALSE(mesh->normalizationEnabled());

    float bytes[20] = {};
    bytes[0] = 9;
    // setVertexData copies the bytes; the vertex count is size / stride, and a zero stride gives 0
    // rather than a division.
    mesh->setVertexData(bytes, sizeof bytes);
    bytes[0] = 1;  // the mesh holds its own copy
    float first;
    std::memcpy(&first, mesh->vertexData(), sizeof first);
    EXPECT_EQ(first, 9.0f);
    EXPECT_EQ(mesh->numberOfVertices(), 0u);  // stride still 0
    mesh->vboData()->stride = 32;
    EXPECT_EQ(mesh->numberOfVertices(), 2u);  // 80 bytes / 32, truncated
    EXPECT_TRUE(log.lines.empty());           // setting data does not upload
}

TEST(Export, ThreeSourcesAndOneTriangleElementFreshOnEveryCall) {
    LogCapture log;
    // Two vertices of eight floats each and five indices.
    ScriptedPrimitive mesh({1, 2, 3, 0, 1, 0, 0.25f, 0.75f, 4, 5, 6, 1, 0, 0, 1, 0}, {0, 1, 1, 1, 0});
    // A stride of 32 bytes puts uv at byte 24, after position and normal; −1 marks the absent
    // colour attribute.
    EXPECT_EQ(mesh.vboData()->stride, 32u);
    EXPECT_EQ(mesh.vboData()->uvOffset, 24);
    EXPECT_EQ(mesh.vboData()->colorOffset, -1);
    EXPECT_EQ(mesh.numberOfVertices(), 2u);
    EXPECT_EQ(mesh.numberOfElements(), 5u);

    // geometry() exports positions, normals and texture coordinates as three sources in that
    // order, plus one triangle element of 2-byte indices.
    auto geometry = mesh.geometry();
    ASSERT_EQ(geometry->sources().size(), 3u);
    EXPECT_EQ(geometry->sources()[0].semantic, scene::SourceSemantic::vertex);
    EXPECT_EQ(geometry->sources()[1].semantic, scene::SourceSemantic::normal);
    EXPECT_EQ(geometry->sources()[2].semantic, scene::SourceSemantic::texcoord);
    EXPECT_EQ(geometry->sources()[0].vectors[1], (scene::Vector3{4, 5, 6}));
    EXPECT_EQ(geometry->sources()[1].vectors[0], (scene::Vector3{0, 1, 0}));
    EXPECT_EQ(geometry->sources()[2].points[0], (scene::Point{0.25, 0.75}));
    EXPECT_THAT(geometry->element().indices, ElementsAre(0, 1, 1, 1, 0));
    EXPECT_EQ(geometry->element().primitiveCount, 1u);  // the remainder of 5 / 3 is not drawn
    EXPECT_EQ(geometry->element().bytesPerIndex, 2);
    // Each call builds a new geometry object rather than returning a cached one.
    EXPECT_NE(mesh.geometry(), geometry);

    // An empty primitive still exports, with every source empty and zero triangles.
    ScriptedPrimitive empty({}, {});
    auto nothing = empty.geometry();
    EXPECT_EQ(empty.numberOfVertices(), 0u);
    for (const auto& source : nothing->sources()) EXPECT_EQ(source.count(), 0u);
    EXPECT_EQ(nothing->element().primitiveCount, 0u);
}
