/*
 * Checks the device-independent primitive, which keeps vertex streams and 16-bit indices in one
 * memory block, and the SortBuffer it sorts with. Tests declare a vertex format, let setFormat lay
 * out the block, fill it through typed setters and then read raw bytes or converted values back.
 * The bone tests follow skinned data from packing used bones to splitting triangles by palette
 * size. The sorting tests reorder the index array by triangle distance, so each sort starts from
 * the order the previous one left.
 */
#include "gr/DIPrimitive.h"

#include "MathPrinters.h"
#include "gr/SortBuffer.h"
#include "lang/Ptr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using gr::DIPrimitive;
using gr::VertexFormat;
using Bytes = std::vector<std::uint8_t>;

// The device-independent part with no device behind it.
class TestPrimitive : public DIPrimitive
{
public:
    // The overrides do nothing and serve to make the class instantiable. The type is a triangle
    // list, matching the three indices per triangle used in the tests.
    void setShader(gr::Shader*) override {}
    void render() override {}
    PrimType type() const override { return PRIM_TRI; }
    gr::Shader* shader() const override { return nullptr; }
};

// Locking and sorting take references: primitives are always held.
lang::Ptr<TestPrimitive> makePrimitive(const VertexFormat& format, int vertices, int indices)
{
    lang::Ptr<TestPrimitive> primitive(new TestPrimitive);
    primitive->setFormat(format, vertices, indices);
    return primitive;
}

// Takes 16 bytes per vertex: three floats for the position and four bytes for the colour.
VertexFormat positionsAndColors()
{
    VertexFormat format;
    format.addPosition(VertexFormat::DF_V3_32).addDiffuse(VertexFormat::DF_V4_8);
    return format;
}

// Reads the indices back widened to int, so that values above 32767 compare as positive numbers.
std::vector<int> indicesOf(const DIPrimitive& primitive)
{
    std::vector<int> indices(primitive.indices());
    primitive.getIndices(0, indices.data(), primitive.indices());
    return indices;
}

// ---- Layout

TEST(DIPrimitive, LaysStreamsOutInDataTypeOrder)
{
    const lang::Ptr<TestPrimitive> primitive = makePrimitive(positionsAndColors(), 4, 0);
    unsigned char* positions = nullptr;
    unsigned char* colors = nullptr;
    int positionPitch = 0;
    int colorPitch = 0;
    primitive->getVertexDataPtr(VertexFormat::DT_POSITION, &positions, &positionPitch);
    primitive->getVertexDataPtr(VertexFormat::DT_DIFFUSE, &colors, &colorPitch);
    EXPECT_EQ(positionPitch, 12);
    EXPECT_EQ(colorPitch, 4);
    // Streams are stored one after another, not interleaved: four positions of 12 bytes fill 48
    // bytes, and four colours of 4 bytes bring the total to 64.
    EXPECT_EQ(colors, positions + 48);
    EXPECT_EQ(primitive->vertexDataSize(), 64);
    EXPECT_EQ(primitive->memoryUsed(), 64 + 16 * static_cast<int>(sizeof(void*)));
    EXPECT_EQ(primitive->vertexSize(), 16);
    EXPECT_EQ(primitive->vertexRangeEnd(), 4);

    // Starts as a non-null value so that the null seen below must have been written by the call.
    // The pitch is reported even without indices.
    unsigned short* indices = reinterpret_cast<unsigned short*>(1);
    int indexPitch = 0;
    primitive->getIndexDataPtr(&indices, &indexPitch);
    EXPECT_EQ(indices, nullptr);
    EXPECT_EQ(indexPitch, 2);
    // Starts at a valid address for the same reason: a stream the format lacks must come back as
    // null, not untouched.
    unsigned char* normals = positions;
    primitive->getVertexDataPtr(VertexFormat::DT_NORMAL, &normals, &positionPitch);
    EXPECT_EQ(normals, nullptr);
}

TEST(DIPrimitive, KeepsIndexCountsSixteenBit)
{
    const lang::Ptr<TestPrimitive> primitive = makePrimitive(positionsAndColors(), 3, 70000);
    // Counts wrap at 65536: 70000 - 65536 = 4464. The memory is sized from the wrapped count as
    // well, at two bytes per index.
    EXPECT_EQ(primitive->indices(), 4464);
    EXPECT_EQ(primitive->indexRangeEnd(), 4464);
    EXPECT_EQ(primitive->memoryUsed(), 48 + 2 * 4464 + 16 * static_cast<int>(sizeof(void*)));
    primitive->setIndexRangeBegin(65537);
    EXPECT_EQ(primitive->indexRangeBegin(), 1);
    // Vertex ranges are not narrowed, so 70000 survives here while the index range start 65537
    // became 1.
    primitive->setVertexRangeBegin(70000);
    EXPECT_EQ(primitive->vertexRangeBegin(), 70000);

    // The index array follows the last stream on an even address, even after an odd-sized stream.
    VertexFormat odd;
    odd.addDiffuse(VertexFormat::DF_V3_8);
    // Three vertices of three bytes end at offset 9, so one padding byte moves the 16-bit indices
    // to offset 10.
    const lang::Ptr<TestPrimitive> packed = makePrimitive(odd, 3, 3);
    unsigned char* colors = nullptr;
    unsigned short* indices = nullptr;
    int pitch = 0;
    packed->getVertexDataPtr(VertexFormat::DT_DIFFUSE, &colors, &pitch);
    packed->getIndexDataPtr(&indices, &pitch);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(indices), colors + 10);
}

TEST(DIPrimitive, ResetDropsEverything)
{
    const lang::Ptr<TestPrimitive> primitive = makePrimitive(positionsAndColors(), 4, 6);
    // Gives reset() a bone list to drop in addition to the vertex and index data.
    const unsigned char bones[] = {4, 2};
    primitive->setUsedBones(bones, 2);
    primitive->reset();
    EXPECT_EQ(primitive->vertices(), 0);
    EXPECT_EQ(primitive->indices(), 0);
    EXPECT_EQ(primitive->vertexRangeEnd(), 0);
    EXPECT_EQ(primitive->usedBones(), 0);
    EXPECT_EQ(primitive->usedBoneArray(), nullptr);
    EXPECT_EQ(primitive->vertexFormat(), VertexFormat());
}

// ---- Vertex and index data

TEST(DIPrimitive, StoresColorsAsUnsignedBytes)
{
    const lang::Ptr<TestPrimitive> primitive = makePrimitive(positionsAndColors(), 4, 0);
    const math::float4 color(255, 0, 128, 255);
    primitive->setVertexDiffuseColors(2, &color, 1);
    unsigned char* colors = nullptr;
    int pitch = 0;
    primitive->getVertexDataPtr(VertexFormat::DT_DIFFUSE, &colors, &pitch);
    // Vertex 2 starts at 2 * 4 = 8 bytes into the colour stream. Values are stored as whole bytes
    // from 0 to 255, without scaling from a 0 to 1 range.
    EXPECT_EQ(Bytes(colors + 8, colors + 12), (Bytes{0xFF, 0x00, 0x80, 0xFF}));
    math::float4 read;
    primitive->getVertexDiffuseColors(2, &read, 1);
    // Reading treats the same bytes as signed, so 255 comes back as -1 and 128 as -128. Code that
    // needs the stored values must take the raw bytes.
    EXPECT_EQ(read, math::float4(-1, 0, -128, -1));

    const math::float4 positions[] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    primitive->setVertexPositions(0, positions, 2);
    math::float4 back[2];
    primitive->getVertexPositions(0, back, 2);
    // The stream holds three components, so the 8 passed as w is dropped and reads back as 0.
    EXPECT_EQ(back[1], math::float4(5, 6, 7, 0));
}

TEST(DIPrimitive, IgnoresDataTypesTheFormatLacks)
{
    const lang::Ptr<TestPrimitive> primitive = makePrimitive(positionsAndColors(), 4, 0);
    unsigned char* positions = nullptr;
    int pitch = 0;
    primitive->getVertexDataPtr(VertexFormat::DT_POSITION, &positions, &pitch);
    // Copies the whole vertex block, so a stray write into any stream would show in the
    // comparison.
    const Bytes before(positions, positions + primitive->vertexDataSize());
    const math::float4 normals[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    primitive->setVertexNormals(0, normals, 4);
    EXPECT_EQ(primitive->setVertexData(VertexFormat::DT_NORMAL, 0, normals, VertexFormat::DF_V4_32, 4), 0);
    EXPECT_EQ(Bytes(positions, positions + primitive->vertexDataSize()), before);
    // Filled with nines to show that reading an absent stream clears the output instead of leaving
    // it alone.
    math::float4 read[2] = {{9, 9, 9, 9}, {9, 9, 9, 9}};
    primitive->getVertexNormals(0, read, 2);
    EXPECT_EQ(read[1], math::float4(0, 0, 0, 0));
    // The return value counts the vertices written: starting at vertex 1 of 4, three fit.
    EXPECT_EQ(primitive->setVertexData(VertexFormat::DT_POSITION, 1, normals, VertexFormat::DF_V4_32, 3), 3);
}

TEST(DIPrimitive, TakesIndicesOfOneTwoOrFourBytes)
{
    const lang::Ptr<TestPrimitive> primitive = makePrimitive(positionsAndColors(), 3, 4);
    // Wider values keep their low 16 bits, so 65537 becomes 1. The 40000 further down shows that
    // two-byte indices are read as unsigned.
    const std::uint32_t wide[] = {65537, 7};
    primitive->setIndexData(0, wide, 4, 2);
    const std::uint8_t narrow[] = {200};
    primitive->setIndexData(2, narrow, 1, 1);
    const std::uint16_t words[] = {40000};
    primitive->setIndexData(3, words, 2, 1);
    EXPECT_EQ(indicesOf(*primitive), (std::vector<int>{1, 7, 200, 40000}));
    primitive->setIndexData(0, wide, 3, 2);
    EXPECT_EQ(indicesOf(*primitive)[0], 1);
    const int ints[] = {-1, 65538};
    // Signed input wraps the same way: -1 becomes 65535 and 65538 becomes 2. Writing starts at
    // index 1, so the first and last entries keep their values.
    primitive->setIndices(1, ints, 2);
    EXPECT_EQ(indicesOf(*primitive), (std::vector<int>{1, 65535, 2, 40000}));
}

TEST(DIPrimitive, TracksIdentityTextureScaleBias)
{
    const lang::Ptr<TestPrimitive> primitive = makePrimitive(positionsAndColors(), 1, 0);
    EXPECT_TRUE(primitive->vertexTextureCoordinateScaleBiasIsIdentity());
    // The comparison with the identity (1, 0, 0, 0) is exact: even 1e-9 in one component counts as
    // a change.
    primitive->setVertexTextureCoordinateScaleBias(math::float4(1, 0, 0, 1e-9f));
    EXPECT_FALSE(primitive->vertexTextureCoordinateScaleBiasIsIdentity());
    primitive->setVertexTextureCoordinateScaleBias(math::float4(1, 0, 0, 0));
    EXPECT_TRUE(primitive->vertexTextureCoordinateScaleBiasIsIdentity());
    EXPECT_EQ(primitive->vertexPositionScaleBias(), math::float4(1, 0, 0, 0));
}

// ---- Bones

VertexFormat skinnedFormat()
{
    VertexFormat format;
    format.addPosition(VertexFormat::DF_V3_32).addWeights(VertexFormat::DF_V4_32, VertexFormat::DF_V4_8);
    return format;
}

TEST(DIPrimitive, PacksUsedBonesInAscendingOrder)
{
    const lang::Ptr<TestPrimitive> primitive = makePrimitive(skinnedFormat(), 4, 0);
    const math::float4 weights[4] = {{1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {0.7f, 0.3f, 0, 0}, {1, 0, 0, 0}};
    // Bone 9 stands only in slots whose weight is zero, so it must not end up among the used
    // bones.
    const math::float4 bones[4] = {{7, 9, 9, 9}, {3, 7, 9, 0}, {7, 3, 9, 9}, {3, 9, 9, 9}};
    primitive->setVertexBoneWeights(0, weights, 4);
    primitive->setVertexBoneIndices(0, bones, 4);
    // Weights and indices have to be in place before this call: the weights decide which bones
    // count as used, and the indices are rewritten.
    primitive->packBones();
    ASSERT_EQ(primitive->usedBones(), 2);
    EXPECT_EQ(Bytes(primitive->usedBoneArray(), primitive->usedBoneArray() + 2), (Bytes{3, 7}));
    math::float4 packed[4];
    primitive->getVertexBoneIndices(0, packed, 4);
    // Indices now point into the packed list {3, 7}: bone 3 became 0 and bone 7 became 1. Slots
    // without weight are set to 0, so the former 9 cannot point past the list.
    EXPECT_EQ(packed[0], math::float4(1, 0, 0, 0));
    EXPECT_EQ(packed[1], math::float4(0, 1, 0, 0));
    EXPECT_EQ(packed[2], math::float4(1, 0, 0, 0));
    EXPECT_EQ(packed[3], math::float4(0, 0, 0, 0));
}

// Triangles 0 and 2 need bone 0 only, triangle 1 bone 1.
lang::Ptr<TestPrimitive> threeSkinnedTriangles()
{
    const lang::Ptr<TestPrimitive> primitive = makePrimitive(skinnedFormat(), 9, 9);
    for (int v = 0; v < 9; ++v)
    {
        const math::float4 weight(1, 0, 0, 0);
        // v / 3 is the triangle number, so vertices 3 to 5 get bone 1 and the others bone 0.
        const math::float4 bone(v / 3 == 1 ? 1.0f : 0.0f, 0, 0, 0);
        primitive->setVertexBoneWeights(v, &weight, 1);
        primitive->setVertexBoneIndices(v, &bone, 1);
    }
    const int indices[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    primitive->setIndices(0, indices, 9);
    const unsigned char used[] = {0, 1};
    primitive->setUsedBones(used, 2);
    return primitive;
}

TEST(DIPrimitive, SplitsTrianglesByBonePalette)
{
    const lang::Ptr<TestPrimitive> primitive = threeSkinnedTriangles();
    lang::Array<int> chosen;
    lang::Array<int> remaining;
    // A palette of no bones admits no triangle, so the whole primitive remains.
    primitive->findSplit(0, chosen, remaining);
    EXPECT_EQ(chosen.size(), 0);
    EXPECT_EQ(remaining.size(), 3);

    // Triangle 0 takes the single slot for bone 0 and triangle 2 shares it, while triangle 1 would
    // need a second. The arrays hold triangle numbers, not vertex indices, and are refilled by
    // each call.
    primitive->findSplit(1, chosen, remaining);
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen[0], 0);
    EXPECT_EQ(chosen[1], 2);
    ASSERT_EQ(remaining.size(), 1);
    EXPECT_EQ(remaining[0], 1);

    primitive->findSplit(primitive->usedBones(), chosen, remaining);
    EXPECT_EQ(chosen.size(), 3);
    EXPECT_EQ(remaining.size(), 0);
    // References taken while splitting must be released again, leaving the test's own.
    EXPECT_EQ(primitive->referenceCount(), 1);
}

// ---- Triangle sorting

// Two triangles facing the camera at the origin, the near one first: centroids 1 and 5 units away.
lang::Ptr<TestPrimitive> nearAndFarTriangles()
{
    VertexFormat format;
    format.addPosition(VertexFormat::DF_V3_32);
    const lang::Ptr<TestPrimitive> primitive = makePrimitive(format, 6, 6);
    // The x and y values of each triangle sum to 0, which puts its centroid on the z axis.
    const math::float4 positions[6] = {{-1, -1, 1, 0}, {1, -1, 1, 0}, {0, 2, 1, 0},
                                       {-1, -1, 5, 0}, {1, -1, 5, 0}, {0, 2, 5, 0}};
    primitive->setVertexPositions(0, positions, 6);
    const int indices[] = {0, 1, 2, 3, 4, 5};
    primitive->setIndices(0, indices, 6);
    return primitive;
}

TEST(DIPrimitive, SortsTrianglesByDistanceFromCamera)
{
    gr::SortBuffer buffer;
    const math::float4x4 identity(1.0f);
    const lang::Ptr<TestPrimitive> primitive = nearAndFarTriangles();
    // A null palette of size 0 means no skinning, so the world matrix places the vertices.
    primitive->sortBackToFront(math::float3(0, 0, 0), identity, nullptr, 0, buffer);
    EXPECT_EQ(indicesOf(*primitive), (std::vector<int>{3, 4, 5, 0, 1, 2}));
    primitive->sortFrontToBack(math::float3(0, 0, 0), identity, nullptr, 0, buffer);
    EXPECT_EQ(indicesOf(*primitive), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    // The world transform moves the triangles behind a camera at z = 10: now the first one is farther.
    math::float4x4 world(1.0f);
    world.setTranslation(math::float3(0, 0, 6));
    // The centroids move to z = 7 and z = 11, at distances 3 and 1 from the camera, so the first
    // triangle is drawn first.
    primitive->sortBackToFront(math::float3(0, 0, 10), world, nullptr, 0, buffer);
    EXPECT_EQ(indicesOf(*primitive), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(DIPrimitive, MeasuresSkinnedCentresWithoutWorldTransform)
{
    VertexFormat format = skinnedFormat();
    const lang::Ptr<TestPrimitive> primitive = makePrimitive(format, 3, 0);
    const math::float4 positions[3] = {{0, 0, 0, 0}, {3, 0, 0, 0}, {0, 3, 0, 0}};
    // Weight missing from a sum of 1 goes to the next bone. Vertex 1 has 0.5 on bone 0 and the
    // other 0.5 on bone 1, so its depth is 0.5 * 3 + 0.5 * 6 = 4.5. Vertex 2 has no weight at all
    // and follows bone 1 entirely, to depth 6.
    const math::float4 weights[3] = {{1, 0, 0, 0}, {0.5f, 0, 0, 0}, {0, 0, 0, 0}};
    const math::float4 bones[3] = {{0, 1, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}};
    primitive->setVertexPositions(0, positions, 3);
    primitive->setVertexBoneWeights(0, weights, 3);
    primitive->setVertexBoneIndices(0, bones, 3);
    // Bone 0 moves by (0, 0, 3) through its last row, bone 1 by (0, 0, 6).
    math::float4x4 palette[2] = {math::float4x4(1.0f), math::float4x4(1.0f)};
    // Palette matrices carry their translation in the last row, the transpose of what
    // setTranslation writes into world below.
    palette[0].m[3][2] = 3;
    palette[1].m[3][2] = 6;
    math::float4x4 world(1.0f);
    // A large offset that would dominate the distance if the world matrix were applied to skinned
    // vertices.
    world.setTranslation(math::float3(100, 100, 100));
    unsigned short order = 9;
    float distance = 0;
    primitive->getTriangleDistances(math::float3(1, 1, 0), world, palette, 2, &order, &distance, 1);
    // Centre (1, 1, (3 + 4.5 + 6) / 3): only its depth is away from the camera.
    EXPECT_EQ(order, 0);
    // Distances stay squared, 20.25 here; the ordering is the same without the square root.
    EXPECT_FLOAT_EQ(distance, 4.5f * 4.5f);
}

TEST(DIPrimitive, SortsAroundItsCentre)
{
    gr::SortBuffer buffer;
    const lang::Ptr<TestPrimitive> primitive = nearAndFarTriangles();
    // A tall first triangle and a second one far behind it: the box centre is (0, 3.5, 5), and the second
    // triangle's centroid (0, 0, 9) lies farther from it than the first one's (0, 2, 1).
    const math::float4 top(0, 8, 1, 0);
    primitive->setVertexPositions(2, &top, 1);
    const math::float4 behind[3] = {{-1, -1, 9, 0}, {1, -1, 9, 0}, {0, 2, 9, 0}};
    primitive->setVertexPositions(3, behind, 3);
    // The centre is that of the bounding box, not the mean of the vertices: y spans -1 to 8 and z
    // spans 1 to 9.
    EXPECT_EQ(primitive->center(), math::float3(0, 3.5f, 5));
    // Squared distances from the centre are 3.5 * 3.5 + 4 * 4 = 28.25 for the second triangle and
    // 1.5 * 1.5 + 4 * 4 = 18.25 for the first.
    primitive->sortOutsideIn(buffer);
    EXPECT_EQ(indicesOf(*primitive), (std::vector<int>{3, 4, 5, 0, 1, 2}));
    primitive->sortInsideOut(buffer);
    EXPECT_EQ(indicesOf(*primitive), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    const lang::Ptr<TestPrimitive> unindexed = makePrimitive(positionsAndColors(), 6, 0);
    // Without indices there is nothing to reorder, and sorting must not create an index array.
    unindexed->sortOutsideIn(buffer);
    EXPECT_EQ(unindexed->indices(), 0);
    EXPECT_EQ(TestPrimitive().center(), math::float3(0, 0, 0));
}

TEST(SortBuffer, KeepsCapacityAndZeroesBytesOutOfUse)
{
    gr::SortBuffer buffer;
    buffer.reset(12, 4);
    // Four distances of 4 bytes, twelve 16-bit entries and 4 further bytes make 44. The distances
    // come first, so the order array starts 16 bytes in.
    ASSERT_EQ(buffer.size(), 4 * 4 + 12 * 2 + 4);
    EXPECT_EQ(buffer.capacity(), 44);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(buffer.order()),
              reinterpret_cast<unsigned char*>(buffer.distances()) + 16);
    // Marks the whole used area, so that later resets show which bytes were kept and which were
    // cleared.
    std::memset(buffer.distances(), 0xAB, static_cast<size_t>(buffer.size()));

    buffer.reset(3, 1);
    EXPECT_EQ(buffer.size(), 4 + 6 + 4);
    EXPECT_EQ(buffer.capacity(), 44);
    // Byte 13 is the last of the 14 still in use and keeps its mark. The bytes behind it, up to
    // the unchanged capacity, are zeroed.
    EXPECT_EQ(buffer.data()[13], 0xAB);
    for (int i = 14; i < 44; ++i)
    {
        ASSERT_EQ(buffer.data()[i], 0) << i;
    }

    // Growing keeps the old bytes and doubles the capacity at least.
    buffer.reset(30, 0);
    // The request needs 30 * 2 + 4 = 64 bytes, more than 44, and doubling the capacity gives 88.
    EXPECT_EQ(buffer.capacity(), 88);
    EXPECT_EQ(buffer.data()[0], 0xAB);
    // Byte 20 was cleared by the previous reset, and growing does not bring the old mark back.
    EXPECT_EQ(buffer.data()[20], 0);
}

} // namespace
