#pragma once

#include "lang/String.h"
#include "math/float4.h"

namespace gr
{

// Which per-vertex data a primitive carries and how each item is stored, with the conversions between
// the stored forms and four floats. A few bytes, copied and compared as a plain value.
class VertexFormat
{
public:
    enum DataType : int
    {
        DT_POSITION = 0,
        DT_POSITIONT,
        DT_BONEWEIGHTS,
        DT_BONEINDICES,
        DT_NORMAL,
        DT_DIFFUSE,
        DT_SPECULAR,
        DT_TEX0,
        DT_TEX1,
        DT_TEX2,
        DT_TEX3,
        DT_TANGENT,
        DT_COUNT
    };

    // Integer components are written as unsigned values and read back as signed ones, unscaled.
    enum DataFormat : int
    {
        DF_NONE = 0,
        DF_S_32,
        DF_S_16,
        DF_S_8,
        DF_V2_32,
        DF_V2_16,
        DF_V2_8,
        DF_V3_32,
        DF_V3_16,
        DF_V3_8,
        DF_V4_32,
        DF_V4_16,
        DF_V4_8,
        DF_V4_5,
        DF_V2_16F,
        DF_V3_16F,
        DF_V4_16F,
        DF_COUNT
    };

    VertexFormat();

    void setDataFormat(DataType type, DataFormat format);
    DataFormat getDataFormat(DataType type) const;

    VertexFormat& addPosition(DataFormat format);
    VertexFormat& addTransformedPosition(DataFormat format);
    VertexFormat& addNormal(DataFormat format);
    VertexFormat& addDiffuse(DataFormat format);
    VertexFormat& addSpecular(DataFormat format);
    VertexFormat& addTangent(DataFormat format);
    VertexFormat& addWeights(DataFormat weights, DataFormat indices);
    // The next texture-coordinate set; unchanged when all four are present.
    VertexFormat& addTextureCoordinate(DataFormat format);

    // Consecutive sets present from DT_TEX0 on.
    int textureCoordinates() const;
    // DF_NONE for a set above 3.
    DataFormat getTextureCoordinateFormat(int set) const;

    // Both alignments are powers of two: a whole vertex and each item are rounded up to a multiple.
    void setAlign(int align);
    int align() const { return m_align; }
    void setAlignEach(int alignEach);
    int alignEach() const { return m_alignEach; }
    int vertexSize() const;

    // Compares the data formats only, not the alignments.
    bool operator==(const VertexFormat& other) const;
    bool operator!=(const VertexFormat& other) const { return !(*this == other); }
    // "(DT_POSITION=V3_32, DT_DIFFUSE=V4_8)"; "()" when empty.
    lang::String toString() const;

    // Sizes and component counts are 0 for DF_NONE and for values outside the table.
    static int getDataSize(DataFormat format);
    static int getDataSizeAligned(DataFormat format, int alignment);
    static int getDataDim(DataFormat format);
    // Bytes of count packed elements, rounded up to a multiple of 4.
    static int getDataSize(DataFormat format, int count);
    static const char* toString(DataFormat format);
    static const char* toString(DataType type);
    // Exact names; DF_COUNT and DT_COUNT when none matches.
    static DataFormat toDataFormat(const char* name);
    static DataType toDataType(const char* name);

    // One element to four floats; the components the format lacks read 0.
    static void getData(DataFormat format, const void* element, math::float4* out);
    static void setData(DataFormat format, void* element, const math::float4& value);
    // Pitches are in bytes.
    static void copyData(void* dst, int dstPitch, DataFormat dstFormat, const void* src, int srcPitch,
                         DataFormat srcFormat, int count);
    // Each component becomes v * scale + bias on the way.
    static void copyData(void* dst, int dstPitch, DataFormat dstFormat, const void* src, int srcPitch,
                         DataFormat srcFormat, const math::float4& scale, const math::float4& bias,
                         int count);
    // Box and sphere radius of tightly packed V3_32, V3_16 or V3_16F positions, decoded as scale * raw +
    // translation with the scale in scaleBias.x and the translation in y, z, w. Other formats write nothing.
    static void getBound(const void* positions, DataFormat format, int count, const math::float4& scaleBias,
                         math::float4* boundMin, math::float4* boundMax, float* boundRadius);

private:
    // One byte per data type: the seventeen data formats do not fit the four bits of a nibble.
    unsigned char m_formats[DT_COUNT];
    unsigned char m_align;
    unsigned char m_alignEach;
};

} // namespace gr
