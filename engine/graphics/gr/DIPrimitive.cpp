/*
 * Stores a primitive's vertices and indices in one heap block, and converts, renumbers and
 * reorders them there. The block opens with a table of pointers through which the accessors reach
 * the data, so an absent stream or index array shows up as a null entry. setFormat must come
 * before any data is set, because it discards the old block. Setters convert callers' values into
 * the stored formats, and getters turn them back into float4 for bone packing and sorting. Sorting
 * measures each triangle, sorts an order array in the caller's SortBuffer and then rewrites the
 * index array.
 */
#include "gr/DIPrimitive.h"

#include "gr/SortBuffer.h"
#include "lang/quicksort.h"
#include "lang/throw_OutOfMemoryException.h"
#include "math/truncate.h"

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <new>

namespace gr
{

namespace
{

// Entries 0 to 11 point at the streams of the data types, entry 12 at the index array.
const int POINTER_TABLE_ENTRIES = 16;
const int INDEX_ENTRY = 12;
// The streams start right behind the table: at byte 128 with 8-byte pointers, at byte 64 with
// 4-byte ones.
const int TABLE_BYTES = POINTER_TABLE_ENTRIES * static_cast<int>(sizeof(void*));
// Bone numbers 0 to 254 fit the 8-bit used-bone array.
const int MAX_BONES = 255;
// The single-precision value nearest 1/3.
const float ONE_THIRD = 0.33333334f;

// Sizes above 0x7FFFFFFF take the same path as a failed allocation. The parameter is 64 bits wide
// so that callers can add up a large layout without wrapping before this test sees it.
unsigned char* allocateZeroed(long long bytes)
{
    // The trailing parentheses zero the block. The pointer table depends on this, as entries that
    // allocate() does not fill must read as null.
    unsigned char* const block = bytes <= 0x7FFFFFFF ? new (std::nothrow) unsigned char[bytes]() : nullptr;
    if (!block)
    {
        lang::throw_OutOfMemoryException();
    }
    return block;
}

math::float4 withW(const math::float4& v, float w)
{
    return math::float4(v.x, v.y, v.z, w);
}

// The bone matrix applied to a point, with the translation taken from the matrix's last row.
math::float3 boneTransform(const math::float4x4& m, const math::float4& p)
{
    return math::float3(m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2] * p.z + m.m[3][0],
                        m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2] * p.z + m.m[3][1],
                        m.m[2][0] * p.x + m.m[2][1] * p.y + m.m[2][2] * p.z + m.m[3][2]);
}

// Reads the vector as an array of four floats, so x, y, z and w must lie next to each other in
// that order; index runs from 0 to 3.
float component(const math::float4& v, int index)
{
    return (&v.x)[index];
}

} // namespace

// ---- Layout and lifetime

DIPrimitive::DIPrimitive()
    : m_positionScaleBias(1.0f, 0.0f, 0.0f, 0.0f), m_textureScaleBias(1.0f, 0.0f, 0.0f, 0.0f),
      m_textureScaleBiasIsIdentity(true), m_boundRadius(0.0f), m_data(nullptr), m_usedBoneArray(nullptr),
      m_usedBones(0), m_vertices(0), m_indices(0), m_vertexRangeBegin(0), m_vertexRangeEnd(0),
      m_indexRangeBegin(0), m_indexRangeEnd(0)
{
}

DIPrimitive::~DIPrimitive()
{
    reset();
}

// The format must not be a reference to this primitive's own vertexFormat(), because reset()
// clears that member before it is copied. Bounds and scale/bias values survive the call, since
// reset() leaves them alone.
void DIPrimitive::setFormat(const VertexFormat& format, int vertices, int indices)
{
    reset();
    m_format = format;
    m_vertices = vertices;
    m_vertexRangeBegin = 0;
    m_vertexRangeEnd = vertices;
    // Keeps the low 16 bits, the same mask that allocate() applies, so the count matches the index
    // array laid out: 65536 becomes 0 and 65537 becomes 1.
    m_indices = indices & 0xFFFF;
    m_indexRangeBegin = 0;
    m_indexRangeEnd = m_indices;
    allocate(format, vertices, indices);
}

// Works in two steps that must agree: it sums the sizes of table, streams and indices for one
// allocation, then walks the data types in ascending order to hand out addresses. It does not set
// the member format or counts; setFormat does that before calling.
void DIPrimitive::allocate(const VertexFormat& format, int vertices, int indices)
{
    deallocate();
    const int indexCount = indices & 0xFFFF;
    const long long vertexCount = vertices > 0 ? vertices : 0;
    const long long vertexBytes = static_cast<long long>(format.vertexSize()) * vertexCount;
    // One spare byte keeps the index array on an even address after streams of odd length.
    const long long indexBytes = indexCount > 0 ? 2LL * indexCount + 1 : 0;
    m_data = allocateZeroed(TABLE_BYTES + vertexBytes + indexBytes);

    void** const table = reinterpret_cast<void**>(m_data);
    long long position = TABLE_BYTES;
    for (int type = 0; type < VertexFormat::DT_COUNT; ++type)
    {
        const VertexFormat::DataFormat dataFormat =
            format.getDataFormat(static_cast<VertexFormat::DataType>(type));
        if (dataFormat != VertexFormat::DF_NONE)
        {
            // Each stream holds one attribute for all vertices in a row, so the next one starts a
            // whole stream further on, not one element further.
            table[type] = m_data + position;
            position += vertexCount * VertexFormat::getDataSizeAligned(dataFormat, format.alignEach());
        }
    }
    if (indexCount > 0)
    {
        // Rounds up to an even address offset. If the streams end at byte 149, the indices start
        // at 150 and use up the spare byte; if they end at 148, they start at 148 and the spare
        // byte stays behind them.
        table[INDEX_ENTRY] = m_data + ((position + 1) & ~1LL);
    }
}

// Clearing the pointer lets this run twice in a row, as it does when setFormat resets and then
// allocates. Pointers handed out by getVertexDataPtr or getIndexDataPtr dangle from here on.
void DIPrimitive::deallocate()
{
    delete[] m_data;
    m_data = nullptr;
}

// Returns counts, ranges, format and used bones to the empty state and frees both arrays. Both
// free steps accept null pointers, so it also works on a primitive that was never given a format.
void DIPrimitive::reset()
{
    m_usedBones = 0;
    m_format = VertexFormat();
    m_vertices = 0;
    m_indices = 0;
    m_vertexRangeBegin = 0;
    m_vertexRangeEnd = 0;
    m_indexRangeBegin = 0;
    m_indexRangeEnd = 0;
    freeUsedBones();
    deallocate();
}

int DIPrimitive::vertexDataSize() const
{
    return m_format.vertexSize() * m_vertices;
}

// Counts two bytes for each index, but neither the spare alignment byte nor the separately
// allocated used-bone array.
int DIPrimitive::memoryUsed() const
{
    return vertexDataSize() + indexSize() * m_indices + TABLE_BYTES;
}

int DIPrimitive::vertexSize() const
{
    int size = 0;
    for (int type = 0; type < VertexFormat::DT_COUNT; ++type)
    {
        size += VertexFormat::getDataSize(m_format.getDataFormat(static_cast<VertexFormat::DataType>(type)));
    }
    return size;
}

// Null means either that no block exists or that the format lacks this data type; callers need not
// tell the two apart.
unsigned char* DIPrimitive::stream(VertexFormat::DataType type) const
{
    return m_data ? static_cast<unsigned char*>(reinterpret_cast<void**>(m_data)[type]) : nullptr;
}

// The distance in bytes between neighbouring elements of a stream. It uses the same aligned size
// as allocate(), and the two must stay in step or elements would be read from the wrong place.
int DIPrimitive::pitch(VertexFormat::DataType type) const
{
    return VertexFormat::getDataSizeAligned(m_format.getDataFormat(type), m_format.alignEach());
}

unsigned short* DIPrimitive::indexArray() const
{
    return m_data ? static_cast<unsigned short*>(reinterpret_cast<void**>(m_data)[INDEX_ENTRY]) : nullptr;
}

void DIPrimitive::freeUsedBones()
{
    delete[] m_usedBoneArray;
    m_usedBoneArray = nullptr;
}

// ---- Vertex data

int DIPrimitive::setVertexData(VertexFormat::DataType type, int first, const void* data,
                               VertexFormat::DataFormat format, int count)
{
    unsigned char* const target = stream(type);
    // Data for a stream that the format lacks is dropped without an error; the return value of 0
    // is the only sign of it.
    if (!target || count <= 0)
    {
        return 0;
    }
    const int targetPitch = pitch(type);
    // The source is taken as tightly packed, with the unaligned element size as its pitch, while
    // the target advances by the stored pitch. The offset is widened to 64 bits before
    // multiplying.
    VertexFormat::copyData(target + static_cast<long long>(first) * targetPitch, targetPitch,
                           m_format.getDataFormat(type), data, VertexFormat::getDataSize(format), format,
                           count);
    return count;
}

void DIPrimitive::getVertexData(VertexFormat::DataType type, int first, math::float4* out, int count) const
{
    const unsigned char* const source = stream(type);
    if (!source)
    {
        // An absent stream still fills the output with default vectors, so callers such as the
        // distance code need no check of their own.
        for (int i = 0; i < count; ++i)
        {
            out[i] = math::float4();
        }
        return;
    }
    const int sourcePitch = pitch(type);
    VertexFormat::copyData(out, static_cast<int>(sizeof(math::float4)), VertexFormat::DF_V4_32,
                           source + static_cast<long long>(first) * sourcePitch, sourcePitch,
                           m_format.getDataFormat(type), count);
}

void DIPrimitive::setVertexPositions(int first, const math::float4* data, int count)
{
    setVertexData(VertexFormat::DT_POSITION, first, data, VertexFormat::DF_V4_32, count);
}

void DIPrimitive::setVertexTransformedPositions(int first, const math::float4* data, int count)
{
    setVertexData(VertexFormat::DT_POSITIONT, first, data, VertexFormat::DF_V4_32, count);
}

void DIPrimitive::setVertexNormals(int first, const math::float4* data, int count)
{
    setVertexData(VertexFormat::DT_NORMAL, first, data, VertexFormat::DF_V4_32, count);
}

void DIPrimitive::setVertexDiffuseColors(int first, const math::float4* data, int count)
{
    setVertexData(VertexFormat::DT_DIFFUSE, first, data, VertexFormat::DF_V4_32, count);
}

void DIPrimitive::setVertexSpecularColors(int first, const math::float4* data, int count)
{
    setVertexData(VertexFormat::DT_SPECULAR, first, data, VertexFormat::DF_V4_32, count);
}

void DIPrimitive::setVertexTangents(int first, const math::float4* data, int count)
{
    setVertexData(VertexFormat::DT_TANGENT, first, data, VertexFormat::DF_V4_32, count);
}

void DIPrimitive::setVertexBoneWeights(int first, const math::float4* data, int count)
{
    setVertexData(VertexFormat::DT_BONEWEIGHTS, first, data, VertexFormat::DF_V4_32, count);
}

void DIPrimitive::setVertexBoneIndices(int first, const math::float4* data, int count)
{
    setVertexData(VertexFormat::DT_BONEINDICES, first, data, VertexFormat::DF_V4_32, count);
}

void DIPrimitive::setVertexTextureCoordinates(int first, int set, const math::float4* data, int count)
{
    // Texture-coordinate sets are consecutive data types, so set 1 goes to the stream right after
    // DT_TEX0.
    setVertexData(static_cast<VertexFormat::DataType>(VertexFormat::DT_TEX0 + set), first, data,
                  VertexFormat::DF_V4_32, count);
}

void DIPrimitive::getVertexPositions(int first, math::float4* out, int count) const
{
    getVertexData(VertexFormat::DT_POSITION, first, out, count);
}

void DIPrimitive::getVertexNormals(int first, math::float4* out, int count) const
{
    getVertexData(VertexFormat::DT_NORMAL, first, out, count);
}

void DIPrimitive::getVertexDiffuseColors(int first, math::float4* out, int count) const
{
    getVertexData(VertexFormat::DT_DIFFUSE, first, out, count);
}

void DIPrimitive::getVertexSpecularColors(int first, math::float4* out, int count) const
{
    getVertexData(VertexFormat::DT_SPECULAR, first, out, count);
}

void DIPrimitive::getVertexTangents(int first, math::float4* out, int count) const
{
    getVertexData(VertexFormat::DT_TANGENT, first, out, count);
}

void DIPrimitive::getVertexBoneWeights(int first, math::float4* out, int count) const
{
    getVertexData(VertexFormat::DT_BONEWEIGHTS, first, out, count);
}

void DIPrimitive::getVertexBoneIndices(int first, math::float4* out, int count) const
{
    getVertexData(VertexFormat::DT_BONEINDICES, first, out, count);
}

void DIPrimitive::getVertexTextureCoordinates(int first, int set, math::float4* out, int count) const
{
    getVertexData(static_cast<VertexFormat::DataType>(VertexFormat::DT_TEX0 + set), first, out, count);
}

void DIPrimitive::getVertexDataPtr(VertexFormat::DataType type, unsigned char** data, int* pitchOut)
{
    *data = stream(type);
    *pitchOut = pitch(type);
}

// ---- Indices

void DIPrimitive::setIndexData(int first, const void* data, int indexSizeIn, int count)
{
    unsigned short* const target = indexArray();
    // Without an index array, or with an element size other than 1, 2 or 4 bytes, the call leaves
    // the indices unchanged.
    if (!target || (indexSizeIn != 1 && indexSizeIn != 2 && indexSizeIn != 4))
    {
        return;
    }
    const unsigned char* const source = static_cast<const unsigned char*>(data);
    for (int i = 0; i < count; ++i)
    {
        std::uint32_t value;
        switch (indexSizeIn)
        {
        case 1:
            value = source[i];
            break;
        case 2:
        {
            std::uint16_t index16;
            // Copying the bytes instead of casting the pointer lets the source start at any
            // address, even an unaligned one.
            std::memcpy(&index16, source + 2 * i, sizeof(index16));
            value = index16;
            break;
        }
        default:
            std::memcpy(&value, source + 4 * i, sizeof(value));
            break;
        }
        // Storage is 16 bits wide, so a larger index keeps only its low half: 65537 is stored as
        // 1.
        target[first + i] = static_cast<unsigned short>(value);
    }
}

void DIPrimitive::setIndices(int first, const int* data, int count)
{
    unsigned short* const target = indexArray();
    for (int i = 0; target && i < count; ++i)
    {
        target[first + i] = static_cast<unsigned short>(data[i]);
    }
}

// Without an index array the output is left untouched, unlike getVertexData, which fills it.
// Callers must check indices() before they use the result.
void DIPrimitive::getIndices(int first, int* out, int count) const
{
    const unsigned short* const source = indexArray();
    for (int i = 0; source && i < count; ++i)
    {
        out[i] = source[first + i];
    }
}

void DIPrimitive::getIndexDataPtr(unsigned short** data, int* pitchOut)
{
    *data = indexArray();
    *pitchOut = indexSize();
}

// ---- Ranges, bounds and scale/bias values

void DIPrimitive::setVertexRangeBegin(int begin)
{
    m_vertexRangeBegin = begin;
}

void DIPrimitive::setVertexRangeEnd(int end)
{
    m_vertexRangeEnd = end;
}

void DIPrimitive::setIndexRangeBegin(int begin)
{
    m_indexRangeBegin = begin & 0xFFFF;
}

// The range is kept modulo 65536 like the index count, whose largest value is 65535.
void DIPrimitive::setIndexRangeEnd(int end)
{
    m_indexRangeEnd = end & 0xFFFF;
}

void DIPrimitive::setBound(const math::float3& boundMin, const math::float3& boundMax, float boundRadius)
{
    m_boundMin = boundMin;
    m_boundMax = boundMax;
    m_boundRadius = boundRadius;
}

void DIPrimitive::setVertexPositionScaleBias(const math::float4& scaleBias)
{
    m_positionScaleBias = scaleBias;
}

void DIPrimitive::setVertexTextureCoordinateScaleBias(const math::float4& scaleBias)
{
    m_textureScaleBias = scaleBias;
    // The comparison is stored once so that users of the flag need not repeat it. Scale 1 with a
    // bias of 0 in the other three components counts as identity.
    m_textureScaleBiasIsIdentity = scaleBias == math::float4(1.0f, 0.0f, 0.0f, 0.0f);
}

math::float3 DIPrimitive::center() const
{
    // The extremes start inverted so that the first vertex replaces both. With no vertices they
    // stay as they are, and FLT_MAX plus -FLT_MAX halves to 0.
    math::float3 low(FLT_MAX, FLT_MAX, FLT_MAX);
    math::float3 high(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (int i = 0; i < m_vertices; ++i)
    {
        math::float4 p;
        getVertexPositions(i, &p, 1);
        low = math::float3(p.x < low.x ? p.x : low.x, p.y < low.y ? p.y : low.y, p.z < low.z ? p.z : low.z);
        high = math::float3(p.x > high.x ? p.x : high.x, p.y > high.y ? p.y : high.y,
                            p.z > high.z ? p.z : high.z);
    }
    return math::float3((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f);
}

// ---- Bones

void DIPrimitive::setUsedBones(const unsigned char* bones, int count)
{
    // The old array goes before the copy, so bones must not point into the array that
    // usedBoneArray() returned.
    freeUsedBones();
    // The count is kept modulo 256: 255 entries are the most that can be stored, and 256 gives an
    // empty list.
    m_usedBones = count & 0xFF;
    if (m_usedBones > 0)
    {
        m_usedBoneArray = allocateZeroed(m_usedBones);
        std::memcpy(m_usedBoneArray, bones, static_cast<size_t>(m_usedBones));
    }
}

void DIPrimitive::packBones()
{
    // Without stored bone indices there is nothing to renumber, and a list given through
    // setUsedBones stays as it was.
    if (m_format.getDataFormat(VertexFormat::DT_BONEINDICES) == VertexFormat::DF_NONE)
    {
        return;
    }
    bool used[MAX_BONES] = {};
    m_usedBones = 0;
    // The first pass only collects the bones in use. New numbers depend on the full set, so no
    // index can be rewritten until every vertex has been seen.
    for (int v = 0; v < m_vertices; ++v)
    {
        math::float4 weights;
        math::float4 bones;
        getVertexBoneWeights(v, &weights, 1);
        getVertexBoneIndices(v, &bones, 1);
        for (int k = 0; k < 4; ++k)
        {
            const int bone = math::truncateToInt(component(bones, k));
            if (component(weights, k) > 0.0f && !used[bone])
            {
                used[bone] = true;
                ++m_usedBones;
            }
        }
    }

    freeUsedBones();
    if (m_usedBones > 0)
    {
        m_usedBoneArray = allocateZeroed(m_usedBones);
    }
    // Maps an old bone number to its place in the used-bone array. If bones 3, 7 and 9 are in use,
    // the array becomes 3, 7, 9 and position[7] is 1. Walking the bones upwards keeps the array in
    // ascending order.
    unsigned char position[MAX_BONES] = {};
    int next = 0;
    for (int bone = 0; bone < MAX_BONES; ++bone)
    {
        if (used[bone])
        {
            m_usedBoneArray[next] = static_cast<unsigned char>(bone);
            position[bone] = static_cast<unsigned char>(next);
            ++next;
        }
    }

    // The second pass rewrites the stored indices. Afterwards they no longer name the original
    // bones, so the used-bone array is the only way back; packing a second time would overwrite it
    // with 0, 1, 2 and so on.
    for (int v = 0; v < m_vertices; ++v)
    {
        math::float4 bones;
        getVertexBoneIndices(v, &bones, 1);
        // All four indices are looked up whatever their weights, so even an influence of weight 0
        // needs a bone number from 0 to 254. If no weighted influence uses its bone, it becomes 0.
        const math::float4 packed(
            position[math::truncateToInt(bones.x)], position[math::truncateToInt(bones.y)],
            position[math::truncateToInt(bones.z)], position[math::truncateToInt(bones.w)]);
        setVertexBoneIndices(v, &packed, 1);
    }
}

// ---- Triangle sorting

void DIPrimitive::getTriangleDistances(const math::float3& camera, const math::float4x4& world,
                                       const math::float4x4* bones, int, unsigned short* order,
                                       float* distances, int triangleCount) const
{
    const math::float4 reference(camera, 1.0f);
    const unsigned short* const indexData = indexArray();
    // Skinning needs the matrices as well as both bone streams; if one is missing, the positions
    // go through the world matrix instead.
    const bool skinned = bones &&
                         m_format.getDataFormat(VertexFormat::DT_BONEWEIGHTS) != VertexFormat::DF_NONE &&
                         m_format.getDataFormat(VertexFormat::DT_BONEINDICES) != VertexFormat::DF_NONE;
    for (int t = 0; t < triangleCount; ++t)
    {
        math::float4 p[3];
        int vertex[3];
        for (int k = 0; k < 3; ++k)
        {
            // Without an index array, each three consecutive vertices form a triangle: triangle 2
            // uses vertices 6, 7 and 8.
            vertex[k] = indexData ? indexData[3 * t + k] : 3 * t + k;
            getVertexPositions(vertex[k], &p[k], 1);
            p[k] = withW(p[k], 1.0f);
        }
        math::float4 centre;
        if (!skinned)
        {
            const math::float4 sum = (p[0] + p[1]) + p[2];
            centre =
                world.transform(math::float4(sum.x * ONE_THIRD, sum.y * ONE_THIRD, sum.z * ONE_THIRD, 1.0f));
        }
        else
        {
            // The world matrix is not applied on this path, so the bone matrices must already lead
            // into the space of the camera point.
            math::float3 sum(0.0f, 0.0f, 0.0f);
            for (int k = 0; k < 3; ++k)
            {
                math::float4 weights;
                math::float4 boneIndices;
                getVertexBoneWeights(vertex[k], &weights, 1);
                getVertexBoneIndices(vertex[k], &boneIndices, 1);
                // Only the first two influences count, and the second gets whatever the first
                // leaves: a weight of 0.75 blends 0.75 of the first with 0.25 of the second. Both
                // bone numbers must be valid matrix indices, even when the first weight is 1.
                const float w0 = weights.x;
                const math::float3 first = boneTransform(bones[math::truncateToInt(boneIndices.x)], p[k]);
                const math::float3 second = boneTransform(bones[math::truncateToInt(boneIndices.y)], p[k]);
                const math::float3 position = first * w0 + second * (1.0f - w0);
                sum = sum + position * ONE_THIRD;
            }
            centre = math::float4(sum, 1.0f);
        }
        const math::float4 d = centre - reference;
        // The squared distance sorts in the same order as the distance itself, which saves a
        // square root for each triangle.
        distances[t] = math::dot(d, d);
        order[t] = static_cast<unsigned short>(t);
    }
}

void DIPrimitive::reorderTriangles(const unsigned short* order, unsigned short* scratch)
{
    unsigned short* const indexData = indexArray();
    if (m_indices < 1 || !indexData)
    {
        return;
    }
    // One or two indices left over after the last full triangle are not moved: with 7 indices, two
    // triangles are reordered and the seventh index stays in place.
    const int triangles = m_indices / 3;
    for (int i = 0; i < triangles; ++i)
    {
        for (int k = 0; k < 3; ++k)
        {
            // The new order is built in scratch because writing in place would destroy triangles
            // still to be read. If order starts with 2, the first three values come from indices
            // 6, 7 and 8.
            scratch[3 * i + k] = indexData[3 * order[i] + k];
        }
    }
    std::memcpy(indexData, scratch, static_cast<size_t>(3 * triangles) * sizeof(unsigned short));
}

void DIPrimitive::sortTriangles(const math::float3& camera, const math::float4x4& world,
                                const math::float4x4* bones, int boneCount, SortBuffer& buffer,
                                bool farthestFirst)
{
    const int indexCount = m_indices;
    const int triangles = indexCount / 3;
    // One buffer serves two purposes: the first entries hold the triangle order and the rest is
    // scratch for the reordered indices. For 12 indices that makes 4 + 12 entries, plus 4
    // distances. The pointers are fetched after the reset, which sets the sizes.
    buffer.reset(indexCount + triangles, triangles);
    float* const distances = buffer.distances();
    unsigned short* const order = buffer.order();
    getTriangleDistances(camera, world, bones, boneCount, order, distances, triangles);
    if (farthestFirst)
    {
        // Only the triangle numbers move. The distances stay in place, as the comparison looks
        // them up by triangle number; swapping its operands turns the order round.
        lang::quicksort(order, order + triangles,
                        [distances](unsigned short a, unsigned short b)
                        { return distances[b] < distances[a]; });
    }
    else
    {
        lang::quicksort(order, order + triangles,
                        [distances](unsigned short a, unsigned short b)
                        { return distances[a] < distances[b]; });
    }
    reorderTriangles(order, order + triangles);
}

void DIPrimitive::sortBackToFront(const math::float3& camera, const math::float4x4& world,
                                  const math::float4x4* bones, int boneCount, SortBuffer& buffer)
{
    sortTriangles(camera, world, bones, boneCount, buffer, true);
}

void DIPrimitive::sortFrontToBack(const math::float3& camera, const math::float4x4& world,
                                  const math::float4x4* bones, int boneCount, SortBuffer& buffer)
{
    sortTriangles(camera, world, bones, boneCount, buffer, false);
}

void DIPrimitive::sortOutsideIn(SortBuffer& buffer)
{
    // The box centre stands in for the camera, and without bones the stored positions are measured
    // unskinned.
    sortTriangles(center(), math::float4x4(1.0f), nullptr, 0, buffer, true);
}

void DIPrimitive::sortInsideOut(SortBuffer& buffer)
{
    sortTriangles(center(), math::float4x4(1.0f), nullptr, 0, buffer, false);
}

void DIPrimitive::findSplit(int maxBones, lang::Array<int>& chosen, lang::Array<int>& remaining) const
{
    // Locking guards the reads below; it does not change the primitive's contents.
    const ContextObject::Lock lock(const_cast<DIPrimitive*>(this), LOCK_READ);
    lang::Array<bool> inPalette;
    // Indexed by packed bone number, so every weighted bone index must be below usedBones();
    // packBones establishes that.
    inPalette.resize(m_usedBones, false);
    chosen.clear();
    remaining.clear();
    for (int t = 0; t < m_indices / 3; ++t)
    {
        // Triangles are listed by number, not by index position; triangle t covers indices 3t to
        // 3t + 2.
        remaining.add(t);
    }
    int paletteSize = 0;
    lang::Array<int> candidate;
    lang::Array<int> best;
    while (remaining.size() > 0)
    {
        int bestPosition = -1;
        // Every round measures all remaining triangles again, because a bone added for one
        // triangle makes others cheaper. The work therefore grows with the square of the triangle
        // count.
        for (int j = 0; j < remaining.size(); ++j)
        {
            candidate.clear();
            int vertex[3];
            getIndices(remaining[j] * 3, vertex, 3);
            for (int k = 0; k < 3; ++k)
            {
                math::float4 weights;
                math::float4 bones;
                getVertexBoneWeights(vertex[k], &weights, 1);
                getVertexBoneIndices(vertex[k], &bones, 1);
                for (int influence = 0; influence < 4; ++influence)
                {
                    const int bone = math::truncateToInt(component(bones, influence));
                    // Only bones that the palette lacks add to the cost. A triangle whose bones
                    // are all present costs 0 and still fits when the palette is full.
                    if (component(weights, influence) > 0.0f && !inPalette[bone])
                    {
                        candidate.add(bone);
                    }
                }
            }
            // Sorting brings equal bones together so that one pass can drop repeats: 5, 2, 5
            // becomes 2, 5, 5 and then 2, 5. Without this, a bone shared by several corners would
            // be counted more than once.
            lang::quicksort(candidate.begin(), candidate.end());
            int unique = 0;
            for (int i = 0; i < candidate.size(); ++i)
            {
                if (unique == 0 || candidate[unique - 1] != candidate[i])
                {
                    candidate[unique++] = candidate[i];
                }
            }
            candidate.resize(unique);
            // The strict comparison gives ties to the triangle that comes first in the remaining
            // list.
            if (bestPosition < 0 || candidate.size() < best.size())
            {
                bestPosition = j;
                best = candidate;
            }
        }
        // The cheapest triangle is tested, so if it does not fit, none does. With 3 bones in a
        // palette of 4, a cheapest cost of 2 ends the search and that triangle stays in remaining.
        if (paletteSize + best.size() > maxBones)
        {
            break;
        }
        for (int i = 0; i < best.size(); ++i)
        {
            inPalette[best[i]] = true;
        }
        paletteSize += best.size();
        // The number must be read before the entry is removed. Triangles enter chosen in the order
        // they were picked, which need not be ascending.
        chosen.add(remaining[bestPosition]);
        remaining.remove(bestPosition);
    }
}

} // namespace gr
