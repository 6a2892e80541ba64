#pragma once

#include "gr/Primitive.h"
#include "lang/Array.h"
#include "math/float4x4.h"

namespace gr
{

class SortBuffer;

// The device-independent part of every primitive: one zero-filled block holding a table of 16 stream
// pointers, one stream per data type present and the 16-bit index array; conversions between the
// callers' formats and the stored ones; ranges, bounds, scale/bias values, bone packing and triangle
// sorting. Nothing here validates first + count, texture-coordinate sets or bone numbers: callers keep
// them in range. Back ends add the shader, the drawing and any device buffers.
class DIPrimitive : public Primitive
{
public:
    DIPrimitive();
    // Releases the block through this class's own deallocate: a back end releases its device buffers
    // in its own destructor.
    ~DIPrimitive() override;

    // Drops everything, then lays out vertices and indices (kept modulo 65536) of the format.
    void setFormat(const VertexFormat& format, int vertices, int indices);
    // Throws lang::OutOfMemoryException.
    virtual void allocate(const VertexFormat& format, int vertices, int indices);
    virtual void deallocate();
    void reset();

    int vertexDataSize() const;
    int indexSize() const { return 2; }
    // Vertex and index bytes plus the pointer table.
    int memoryUsed() const;
    // The unaligned size of one vertex.
    int vertexSize() const;

    void setVertexPositions(int first, const math::float4* data, int count) override;
    void setVertexPositionScaleBias(const math::float4& scaleBias) override;
    void setVertexTransformedPositions(int first, const math::float4* data, int count) override;
    void setVertexNormals(int first, const math::float4* data, int count) override;
    void setVertexDiffuseColors(int first, const math::float4* data, int count) override;
    void setVertexSpecularColors(int first, const math::float4* data, int count) override;
    void setVertexTangents(int first, const math::float4* data, int count) override;
    void setVertexBoneWeights(int first, const math::float4* data, int count) override;
    void setVertexBoneIndices(int first, const math::float4* data, int count) override;
    void setVertexTextureCoordinates(int first, int set, const math::float4* data, int count) override;
    void setVertexTextureCoordinateScaleBias(const math::float4& scaleBias) override;
    int setVertexData(VertexFormat::DataType type, int first, const void* data,
                      VertexFormat::DataFormat format, int count) override;
    void setIndexData(int first, const void* data, int indexSize, int count) override;
    void setIndices(int first, const int* data, int count) override;
    // Renumbers the bone indices into positions of the used-bone array, the bones that any influence
    // with a weight above 0 names, in ascending order.
    void packBones() override;
    void setUsedBones(const unsigned char* bones, int count) override;
    void getVertexDataPtr(VertexFormat::DataType type, unsigned char** data, int* pitch) override;
    void getIndexDataPtr(unsigned short** data, int* pitch) override;
    void setVertexRangeBegin(int begin) override;
    void setVertexRangeEnd(int end) override;
    void setIndexRangeBegin(int begin) override;
    void setIndexRangeEnd(int end) override;
    void setBound(const math::float3& boundMin, const math::float3& boundMax, float boundRadius) override;
    int vertexRangeBegin() const override { return m_vertexRangeBegin; }
    int vertexRangeEnd() const override { return m_vertexRangeEnd; }
    int indexRangeBegin() const override { return m_indexRangeBegin; }
    int indexRangeEnd() const override { return m_indexRangeEnd; }
    const unsigned char* usedBoneArray() const override { return m_usedBoneArray; }
    int usedBones() const override { return m_usedBones; }
    int vertices() const override { return m_vertices; }
    int indices() const override { return m_indices; }
    const VertexFormat& vertexFormat() const override { return m_format; }
    void getVertexPositions(int first, math::float4* out, int count) const override;
    void getVertexNormals(int first, math::float4* out, int count) const override;
    void getVertexDiffuseColors(int first, math::float4* out, int count) const override;
    void getVertexSpecularColors(int first, math::float4* out, int count) const override;
    void getVertexTangents(int first, math::float4* out, int count) const override;
    void getVertexBoneWeights(int first, math::float4* out, int count) const override;
    void getVertexBoneIndices(int first, math::float4* out, int count) const override;
    void getVertexTextureCoordinates(int first, int set, math::float4* out, int count) const override;
    void getVertexData(VertexFormat::DataType type, int first, math::float4* out, int count) const override;
    void getIndices(int first, int* out, int count) const override;
    bool vertexTextureCoordinateScaleBiasIsIdentity() const override { return m_textureScaleBiasIsIdentity; }
    const math::float4& vertexTextureCoordinateScaleBias() const override { return m_textureScaleBias; }
    const math::float4& vertexPositionScaleBias() const override { return m_positionScaleBias; }
    const math::float3& boundMin() const override { return m_boundMin; }
    const math::float3& boundMax() const override { return m_boundMax; }
    float boundRadius() const override { return m_boundRadius; }

    // The centre of the box of all vertex positions; (0, 0, 0) without vertices.
    math::float3 center() const;

    // Reorder the index array by the distance of each triangle's centre from a point. The caller holds the
    // primitive locked for reading and writing; bones, when given, skin the positions.
    void sortBackToFront(const math::float3& camera, const math::float4x4& world, const math::float4x4* bones,
                         int boneCount, SortBuffer& buffer);
    void sortFrontToBack(const math::float3& camera, const math::float4x4& world, const math::float4x4* bones,
                         int boneCount, SortBuffer& buffer);
    // By the distance from center(): the farthest triangles first, or the nearest.
    void sortOutsideIn(SortBuffer& buffer);
    void sortInsideOut(SortBuffer& buffer);
    // Squared distance of each triangle's centre from (camera, 1), and order[t] = t.
    void getTriangleDistances(const math::float3& camera, const math::float4x4& world,
                              const math::float4x4* bones, int boneCount, unsigned short* order,
                              float* distances, int triangleCount) const;
    // Triangle i of the result is triangle order[i]; scratch takes 3 x indices() / 3 values.
    void reorderTriangles(const unsigned short* order, unsigned short* scratch);
    // Greedily takes the triangles whose bones fit into a palette of maxBones entries, fewest new bones
    // first; the bone indices must be packed. Locks the primitive for reading, so it must be referenced.
    void findSplit(int maxBones, lang::Array<int>& chosen, lang::Array<int>& remaining) const;

private:
    void sortTriangles(const math::float3& camera, const math::float4x4& world, const math::float4x4* bones,
                       int boneCount, SortBuffer& buffer, bool farthestFirst);
    unsigned char* stream(VertexFormat::DataType type) const;
    int pitch(VertexFormat::DataType type) const;
    unsigned short* indexArray() const;
    void freeUsedBones();

    math::float4 m_positionScaleBias;
    math::float4 m_textureScaleBias;
    bool m_textureScaleBiasIsIdentity;
    math::float3 m_boundMin;
    math::float3 m_boundMax;
    float m_boundRadius;
    unsigned char* m_data;
    unsigned char* m_usedBoneArray;
    int m_usedBones;
    int m_vertices;
    int m_indices;
    int m_vertexRangeBegin;
    int m_vertexRangeEnd;
    int m_indexRangeBegin;
    int m_indexRangeEnd;
    VertexFormat m_format;
};

} // namespace gr
