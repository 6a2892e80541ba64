#pragma once

#include "gr/ContextObject.h"
#include "gr/VertexFormat.h"
#include "math/float3.h"
#include "math/float4.h"

namespace gr
{

class Shader;

// One drawable batch of geometry: a primitive type, vertex streams laid out by a vertex format, optional
// 16-bit indices, the ranges to draw, a bound, a bone palette and a shader. The interface the engine
// programs against; the virtual operations keep the order in which every back end implements them.
class Primitive : public ContextObject
{
public:
    enum PrimType : int
    {
        PRIM_POINT = 0,
        PRIM_LINE,
        PRIM_LINESTRIP,
        PRIM_TRI,
        PRIM_TRISTRIP,
        PRIM_TRIFAN
    };

    Primitive();
    ~Primitive() override;

    virtual void setShader(Shader* shader) = 0;
    virtual void setPerspectiveCorrection(int enabled);
    virtual void setOpacity(int opacity);
    virtual void setVertexPositions(int first, const math::float4* data, int count) = 0;
    virtual void setVertexPositionScaleBias(const math::float4& scaleBias) = 0;
    virtual void setVertexTransformedPositions(int first, const math::float4* data, int count) = 0;
    virtual void setVertexNormals(int first, const math::float4* data, int count) = 0;
    virtual void setVertexDiffuseColors(int first, const math::float4* data, int count) = 0;
    virtual void setVertexSpecularColors(int first, const math::float4* data, int count) = 0;
    virtual void setVertexTangents(int first, const math::float4* data, int count) = 0;
    virtual void setVertexBoneWeights(int first, const math::float4* data, int count) = 0;
    virtual void setVertexBoneIndices(int first, const math::float4* data, int count) = 0;
    virtual void setVertexTextureCoordinates(int first, int set, const math::float4* data, int count) = 0;
    virtual void setVertexTextureCoordinateScaleBias(const math::float4& scaleBias) = 0;
    // Converts count tightly packed elements of the given format into the stream of the type; returns
    // how many were written, 0 when the vertex format lacks the type.
    virtual int setVertexData(VertexFormat::DataType type, int first, const void* data,
                              VertexFormat::DataFormat format, int count) = 0;
    // Source indices of 1, 2 or 4 bytes; any other size copies nothing.
    virtual void setIndexData(int first, const void* data, int indexSize, int count) = 0;
    virtual void setIndices(int first, const int* data, int count) = 0;
    virtual void packBones() = 0;
    virtual void setUsedBones(const unsigned char* bones, int count) = 0;
    virtual void render() = 0;
    virtual void setWireframeColor(int color);
    virtual void getVertexDataPtr(VertexFormat::DataType type, unsigned char** data, int* pitch) = 0;
    virtual void getIndexDataPtr(unsigned short** data, int* pitch) = 0;
    virtual void setVertexRangeBegin(int begin) = 0;
    virtual void setVertexRangeEnd(int end) = 0;
    virtual void setIndexRangeBegin(int begin) = 0;
    virtual void setIndexRangeEnd(int end) = 0;
    virtual void setBound(const math::float3& boundMin, const math::float3& boundMax, float boundRadius) = 0;
    virtual int vertexRangeBegin() const = 0;
    virtual int vertexRangeEnd() const = 0;
    virtual int indexRangeBegin() const = 0;
    virtual int indexRangeEnd() const = 0;
    virtual const unsigned char* usedBoneArray() const = 0;
    virtual PrimType type() const = 0;
    virtual int usedBones() const = 0;
    virtual Shader* shader() const = 0;
    virtual int vertices() const = 0;
    virtual int indices() const = 0;
    virtual const VertexFormat& vertexFormat() const = 0;
    virtual void getVertexPositions(int first, math::float4* out, int count) const = 0;
    virtual void getVertexNormals(int first, math::float4* out, int count) const = 0;
    virtual void getVertexDiffuseColors(int first, math::float4* out, int count) const = 0;
    virtual void getVertexSpecularColors(int first, math::float4* out, int count) const = 0;
    virtual void getVertexTangents(int first, math::float4* out, int count) const = 0;
    virtual void getVertexBoneWeights(int first, math::float4* out, int count) const = 0;
    virtual void getVertexBoneIndices(int first, math::float4* out, int count) const = 0;
    virtual void getVertexTextureCoordinates(int first, int set, math::float4* out, int count) const = 0;
    // A type the vertex format lacks reads as zeros.
    virtual void getVertexData(VertexFormat::DataType type, int first, math::float4* out,
                               int count) const = 0;
    virtual void getIndices(int first, int* out, int count) const = 0;
    virtual bool vertexTextureCoordinateScaleBiasIsIdentity() const = 0;
    virtual const math::float4& vertexTextureCoordinateScaleBias() const = 0;
    virtual const math::float4& vertexPositionScaleBias() const = 0;
    virtual const math::float3& boundMin() const = 0;
    virtual const math::float3& boundMax() const = 0;
    virtual float boundRadius() const = 0;
};

} // namespace gr
