/*
 * Describes a vertex as one element format per element type, and converts element data between
 * formats by way of four floats. The description methods share a byte array of formats and two
 * alignments, from which vertexSize works out the size on each call, with nothing cached. Sizes,
 * names and conversions all rest on one fixed table indexed by format number. When formats differ,
 * copyData passes each element through getData and then setData; getBound also decodes with
 * getData. Only addTextureCoordinate depends on the order of the calls, because it fills the next
 * free set.
 */
#include "gr/VertexFormat.h"

#include "math/half.h"
#include "math/truncate.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace gr
{

namespace
{

// Tells getData and setData how to interpret an element's bytes. Both handle KIND_HALF in the
// default branch of their switch, so a new kind needs its own case in each.
enum ComponentKind
{
    KIND_NONE,
    KIND_FLOAT,
    KIND_INT16,
    KIND_INT8,
    KIND_PACKED_5551,
    KIND_HALF
};

struct FormatInfo
{
    const char* name;
    int components;
    int bytes;
    ComponentKind kind;
};

// The row number is the DataFormat value, so rows must stay in the order of that enum. In V4_5
// four components share a single 16-bit word, so its size is not a multiple of its component
// count.
const FormatInfo FORMATS[VertexFormat::DF_COUNT] = {
    {"NONE", 0, 0, KIND_NONE},   {"S_32", 1, 4, KIND_FLOAT},       {"S_16", 1, 2, KIND_INT16},
    {"S_8", 1, 1, KIND_INT8},    {"V2_32", 2, 8, KIND_FLOAT},      {"V2_16", 2, 4, KIND_INT16},
    {"V2_8", 2, 2, KIND_INT8},   {"V3_32", 3, 12, KIND_FLOAT},     {"V3_16", 3, 6, KIND_INT16},
    {"V3_8", 3, 3, KIND_INT8},   {"V4_32", 4, 16, KIND_FLOAT},     {"V4_16", 4, 8, KIND_INT16},
    {"V4_8", 4, 4, KIND_INT8},   {"V4_5", 4, 2, KIND_PACKED_5551}, {"V2_16F", 2, 4, KIND_HALF},
    {"V3_16F", 3, 6, KIND_HALF}, {"V4_16F", 4, 8, KIND_HALF},
};

// Indexed by DataType, so the order must match that enum. toDataType matches against these same
// strings.
const char* const TYPE_NAMES[VertexFormat::DT_COUNT] = {
    "DT_POSITION", "DT_POSITIONT", "DT_BONEWEIGHTS", "DT_BONEINDICES", "DT_NORMAL", "DT_DIFFUSE",
    "DT_SPECULAR", "DT_TEX0",      "DT_TEX1",        "DT_TEX2",        "DT_TEX3",   "DT_TANGENT",
};

const FormatInfo NO_FORMAT = {"", 0, 0, KIND_NONE};

// A format number outside the table yields an entry with no components, no bytes and an empty
// name, so callers get size 0 and the conversions touch no memory.
const FormatInfo& info(VertexFormat::DataFormat format)
{
    return format >= 0 && format < VertexFormat::DF_COUNT ? FORMATS[format] : NO_FORMAT;
}

// Counts on x, y, z and w lying next to each other in float4; index must be from 0 to 3.
float component(const math::float4& v, int index)
{
    return (&v.x)[index];
}

// Copies the bytes instead of casting the pointer, since an element may start at an address not
// aligned for T. The index counts values of T, not bytes.
template <class T> T readAt(const void* element, int index)
{
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(element) + index * sizeof(T), sizeof(T));
    return value;
}

template <class T> void writeAt(void* element, int index, T value)
{
    std::memcpy(static_cast<unsigned char*>(element) + index * sizeof(T), &value, sizeof(T));
}

// Works only when alignment is a power of two, because the mask clears the low bits: size 6 with
// alignment 4 gives 9 & ~3 = 8.
int roundUp(int size, int alignment)
{
    return (size + alignment - 1) & ~(alignment - 1);
}

} // namespace

// ---- Description

VertexFormat::VertexFormat() : m_formats{}, m_align(1), m_alignEach(1) {}

// The type indexes the array directly, so it must be below DT_COUNT. Setting DF_NONE removes the
// element from the description.
void VertexFormat::setDataFormat(DataType type, DataFormat format)
{
    m_formats[type] = static_cast<unsigned char>(format);
}

VertexFormat::DataFormat VertexFormat::getDataFormat(DataType type) const
{
    return static_cast<DataFormat>(m_formats[type]);
}

VertexFormat& VertexFormat::addPosition(DataFormat format)
{
    setDataFormat(DT_POSITION, format);
    return *this;
}

VertexFormat& VertexFormat::addTransformedPosition(DataFormat format)
{
    setDataFormat(DT_POSITIONT, format);
    return *this;
}

VertexFormat& VertexFormat::addNormal(DataFormat format)
{
    setDataFormat(DT_NORMAL, format);
    return *this;
}

VertexFormat& VertexFormat::addDiffuse(DataFormat format)
{
    setDataFormat(DT_DIFFUSE, format);
    return *this;
}

VertexFormat& VertexFormat::addSpecular(DataFormat format)
{
    setDataFormat(DT_SPECULAR, format);
    return *this;
}

VertexFormat& VertexFormat::addTangent(DataFormat format)
{
    setDataFormat(DT_TANGENT, format);
    return *this;
}

VertexFormat& VertexFormat::addWeights(DataFormat weights, DataFormat indices)
{
    setDataFormat(DT_BONEWEIGHTS, weights);
    setDataFormat(DT_BONEINDICES, indices);
    return *this;
}

// Takes the first free set, so successive calls fill DT_TEX0 to DT_TEX3 in order; once all four
// are in use the call changes nothing.
VertexFormat& VertexFormat::addTextureCoordinate(DataFormat format)
{
    const int sets = textureCoordinates();
    if (sets < 4)
    {
        setDataFormat(static_cast<DataType>(DT_TEX0 + sets), format);
    }
    return *this;
}

// Counts up to the first unused set. With only DT_TEX0 and DT_TEX2 set the result is 1, and the
// next addTextureCoordinate fills DT_TEX1.
int VertexFormat::textureCoordinates() const
{
    int sets = 0;
    while (sets < 4 && getDataFormat(static_cast<DataType>(DT_TEX0 + sets)) != DF_NONE)
    {
        ++sets;
    }
    return sets;
}

// Looks the set up directly, so it also finds one that lies after a gap and is not counted by
// textureCoordinates.
VertexFormat::DataFormat VertexFormat::getTextureCoordinateFormat(int set) const
{
    return set >= 0 && set < 4 ? getDataFormat(static_cast<DataType>(DT_TEX0 + set)) : DF_NONE;
}

// Kept in one byte and passed to roundUp by vertexSize, so it must be a power of two no greater
// than 128. The same holds for setAlignEach.
void VertexFormat::setAlign(int align)
{
    m_align = static_cast<unsigned char>(align);
}

void VertexFormat::setAlignEach(int alignEach)
{
    m_alignEach = static_cast<unsigned char>(alignEach);
}

// Pads each element to m_alignEach, then the total to m_align. V3_32, V4_8 and V3_16 with
// alignments 4 and 16 take 12 + 4 + 8 = 24 bytes, rounded up to 32. Absent elements have size 0
// and add nothing.
int VertexFormat::vertexSize() const
{
    int size = 0;
    for (int type = 0; type < DT_COUNT; ++type)
    {
        size += getDataSizeAligned(getDataFormat(static_cast<DataType>(type)), m_alignEach);
    }
    return roundUp(size, m_align);
}

// Compares the formats alone: two descriptions that differ only in alignment are equal, though
// their vertexSize may differ.
bool VertexFormat::operator==(const VertexFormat& other) const
{
    return std::memcmp(m_formats, other.m_formats, sizeof(m_formats)) == 0;
}

// Lists the elements in use in DataType order, for example "(DT_POSITION=V3_32, DT_NORMAL=V3_16)";
// an empty description gives "()".
lang::String VertexFormat::toString() const
{
    lang::String text("(");
    bool first = true;
    for (int type = 0; type < DT_COUNT; ++type)
    {
        const DataFormat format = getDataFormat(static_cast<DataType>(type));
        if (format == DF_NONE)
        {
            continue;
        }
        if (!first)
        {
            text.append(", ");
        }
        first = false;
        text.append(TYPE_NAMES[type]);
        text.append("=");
        text.append(toString(format));
    }
    text.append(")");
    return text;
}

// ---- Sizes and names

int VertexFormat::getDataSize(DataFormat format)
{
    return info(format).bytes;
}

int VertexFormat::getDataSizeAligned(DataFormat format, int alignment)
{
    return roundUp(getDataSize(format), alignment);
}

int VertexFormat::getDataDim(DataFormat format)
{
    return info(format).components;
}

// Elements are packed without gaps and only the total is rounded up to 4: three V3_8 elements take
// 9 bytes, giving 12.
int VertexFormat::getDataSize(DataFormat format, int count)
{
    return roundUp(getDataSize(format) * count, 4);
}

const char* VertexFormat::toString(DataFormat format)
{
    return info(format).name;
}

const char* VertexFormat::toString(DataType type)
{
    return type >= 0 && type < DT_COUNT ? TYPE_NAMES[type] : "";
}

// DF_COUNT means that no name matched or that name is null; "NONE" is a valid name and gives
// DF_NONE. The comparison is case-sensitive.
VertexFormat::DataFormat VertexFormat::toDataFormat(const char* name)
{
    for (int format = 0; name && format < DF_COUNT; ++format)
    {
        if (std::strcmp(FORMATS[format].name, name) == 0)
        {
            return static_cast<DataFormat>(format);
        }
    }
    return DF_COUNT;
}

VertexFormat::DataType VertexFormat::toDataType(const char* name)
{
    for (int type = 0; name && type < DT_COUNT; ++type)
    {
        if (std::strcmp(TYPE_NAMES[type], name) == 0)
        {
            return static_cast<DataType>(type);
        }
    }
    return DT_COUNT;
}

// ---- Element conversion

void VertexFormat::getData(DataFormat format, const void* element, math::float4* out)
{
    const FormatInfo& f = info(format);
    // With no format there is nothing to decode, and *out keeps its previous value.
    if (f.kind == KIND_NONE)
    {
        return;
    }
    // Components the format lacks come out as 0, w included, so a V3 position is returned with w =
    // 0.
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (f.kind == KIND_PACKED_5551)
    {
        // x occupies the lowest five bits, then y and z, with w in the top bit: 0x8443 decodes to
        // (3, 2, 1, 1). Values stay raw integers and are not scaled to the range 0 to 1.
        const std::uint16_t word = readAt<std::uint16_t>(element, 0);
        values[0] = static_cast<float>(word & 31);
        values[1] = static_cast<float>((word >> 5) & 31);
        values[2] = static_cast<float>((word >> 10) & 31);
        values[3] = static_cast<float>(word >> 15);
    }
    else
    {
        for (int i = 0; i < f.components; ++i)
        {
            switch (f.kind)
            {
            case KIND_FLOAT:
                values[i] = readAt<float>(element, i);
                break;
            case KIND_INT16:
                values[i] = static_cast<float>(readAt<std::int16_t>(element, i));
                break;
            case KIND_INT8:
                // Bytes are read as signed, so 0xFF becomes -1; 16-bit integers behave the same
                // way.
                values[i] = static_cast<float>(readAt<std::int8_t>(element, i));
                break;
            default:
                values[i] = math::halfToFloat(readAt<std::uint16_t>(element, i));
                break;
            }
        }
    }
    *out = math::float4(values[0], values[1], values[2], values[3]);
}

void VertexFormat::setData(DataFormat format, void* element, const math::float4& value)
{
    const FormatInfo& f = info(format);
    if (f.kind == KIND_PACKED_5551)
    {
        // Keeps the low five bits without clamping, so 33 is stored as 1. The bit positions must
        // mirror those in getData.
        const unsigned x = static_cast<unsigned>(math::truncateToInt(value.x)) & 31u;
        const unsigned y = static_cast<unsigned>(math::truncateToInt(value.y)) & 31u;
        const unsigned z = static_cast<unsigned>(math::truncateToInt(value.z)) & 31u;
        // One bit is left for w, set for any non-zero integer value.
        const unsigned w = math::truncateToInt(value.w) != 0 ? 0x8000u : 0u;
        writeAt<std::uint16_t>(element, 0, static_cast<std::uint16_t>(x | (y << 5) | (z << 10) | w));
        return;
    }
    for (int i = 0; i < f.components; ++i)
    {
        const float v = component(value, i);
        switch (f.kind)
        {
        case KIND_FLOAT:
            writeAt<float>(element, i, v);
            break;
        case KIND_INT16:
            // The cast keeps the low 16 bits and does not clamp. getData reads them back as
            // signed, so a stored 0xFFFF returns as -1.
            writeAt<std::uint16_t>(element, i, static_cast<std::uint16_t>(math::truncateToUnsigned(v)));
            break;
        case KIND_INT8:
            writeAt<std::uint8_t>(element, i, static_cast<std::uint8_t>(math::truncateToUnsigned(v)));
            break;
        default:
            writeAt<std::uint16_t>(element, i, math::floatToHalf(v));
            break;
        }
    }
}

void VertexFormat::copyData(void* dst, int dstPitch, DataFormat dstFormat, const void* src, int srcPitch,
                            DataFormat srcFormat, int count)
{
    // A negative count must stop here, as the cast to size_t below would turn it into a huge
    // length.
    if (count <= 0)
    {
        return;
    }
    unsigned char* out = static_cast<unsigned char*>(dst);
    const unsigned char* in = static_cast<const unsigned char*>(src);
    // Equal formats are copied byte for byte, which keeps the exact bits and skips the trip
    // through float.
    if (dstFormat == srcFormat)
    {
        const int size = getDataSize(dstFormat);
        // When both sides are packed without gaps, one block copy covers all elements. Otherwise
        // only the element's own bytes are written and whatever lies between elements in dst is
        // preserved.
        if (dstPitch == size && srcPitch == size)
        {
            std::memcpy(out, in, static_cast<size_t>(count) * size);
            return;
        }
        for (int i = 0; i < count; ++i, out += dstPitch, in += srcPitch)
        {
            std::memcpy(out, in, size);
        }
        return;
    }
    for (int i = 0; i < count; ++i, out += dstPitch, in += srcPitch)
    {
        math::float4 value;
        getData(srcFormat, in, &value);
        setData(dstFormat, out, value);
    }
}

// Converts even when both formats are equal, since the values change. Components missing from the
// source are 0 before scaling and so end up equal to the bias: a V3 source with bias.w = 1 yields
// w = 1.
void VertexFormat::copyData(void* dst, int dstPitch, DataFormat dstFormat, const void* src, int srcPitch,
                            DataFormat srcFormat, const math::float4& scale, const math::float4& bias,
                            int count)
{
    unsigned char* out = static_cast<unsigned char*>(dst);
    const unsigned char* in = static_cast<const unsigned char*>(src);
    for (int i = 0; i < count; ++i, out += dstPitch, in += srcPitch)
    {
        math::float4 value;
        getData(srcFormat, in, &value);
        value = math::float4(value.x * scale.x + bias.x, value.y * scale.y + bias.y,
                             value.z * scale.z + bias.z, value.w * scale.w + bias.w);
        setData(dstFormat, out, value);
    }
}

// ---- Bounds

void VertexFormat::getBound(const void* positions, DataFormat format, int count,
                            const math::float4& scaleBias, math::float4* boundMin, math::float4* boundMax,
                            float* boundRadius)
{
    // For other formats the three outputs are left unwritten, so the caller must not rely on them.
    if (format != DF_V3_32 && format != DF_V3_16 && format != DF_V3_16F)
    {
        return;
    }
    if (count <= 0)
    {
        *boundMin = math::float4();
        *boundMax = math::float4();
        *boundRadius = 0.0f;
        return;
    }
    // Positions are taken to be tightly packed, 12 bytes apart for V3_32 and 6 for the two others;
    // there is no pitch parameter.
    const int size = getDataSize(format);
    const unsigned char* const data = static_cast<const unsigned char*>(positions);
    const math::float3 translation(scaleBias.y, scaleBias.z, scaleBias.w);
    // scaleBias holds the scale in x and the translation in y, z and w. The scale is applied to
    // the raw extremes after the search, so it must not be negative, or minimum and maximum would
    // change places.
    const float scale = scaleBias.x;

    float rawMin[3];
    float rawMax[3];
    if (format == DF_V3_16)
    {
        // Integer positions are compared as integers.
        int low[3];
        int high[3];
        for (int c = 0; c < 3; ++c)
        {
            // The first position seeds both extremes, which the early return for an empty count
            // makes possible; the loop then starts at the second.
            low[c] = high[c] = readAt<std::int16_t>(data, c);
        }
        for (int i = 1; i < count; ++i)
        {
            for (int c = 0; c < 3; ++c)
            {
                const int v = readAt<std::int16_t>(data + i * size, c);
                low[c] = v < low[c] ? v : low[c];
                high[c] = v > high[c] ? v : high[c];
            }
        }
        for (int c = 0; c < 3; ++c)
        {
            rawMin[c] = static_cast<float>(low[c]);
            rawMax[c] = static_cast<float>(high[c]);
        }
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            math::float4 raw;
            getData(format, data + i * size, &raw);
            for (int c = 0; c < 3; ++c)
            {
                const float v = component(raw, c);
                // The test for i == 0 comes first so that the still unset extremes are not read.
                rawMin[c] = i == 0 || v < rawMin[c] ? v : rawMin[c];
                rawMax[c] = i == 0 || v > rawMax[c] ? v : rawMax[c];
            }
        }
    }
    *boundMin = math::float4(scale * rawMin[0] + translation.x, scale * rawMin[1] + translation.y,
                             scale * rawMin[2] + translation.z, 0.0f);
    *boundMax = math::float4(scale * rawMax[0] + translation.x, scale * rawMax[1] + translation.y,
                             scale * rawMax[2] + translation.z, 0.0f);
    // The radius is measured from the middle of the box, which is known only after the first pass,
    // hence a second one over the positions. For (0,1,0), (4,1,0), (2,0,0) and (2,2,0) the centre
    // is (2,1,0) and the radius 2, less than the distance to a box corner.
    const math::float3 centre((boundMin->x + boundMax->x) * 0.5f, (boundMin->y + boundMax->y) * 0.5f,
                              (boundMin->z + boundMax->z) * 0.5f);
    float largest = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        math::float4 raw;
        getData(format, data + i * size, &raw);
        const float dx = scale * raw.x + translation.x - centre.x;
        const float dy = scale * raw.y + translation.y - centre.y;
        const float dz = scale * raw.z + translation.z - centre.z;
        // Squared distances are enough to find the farthest position, leaving a single square root
        // for the end.
        const float squared = dx * dx + dy * dy + dz * dz;
        largest = squared > largest ? squared : largest;
    }
    *boundRadius = std::sqrt(largest);
}

} // namespace gr
