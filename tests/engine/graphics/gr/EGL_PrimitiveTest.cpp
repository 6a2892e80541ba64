/*
 * Checks how a primitive turns vertex streams and indices into fixed-function GL calls, from
 * uploading through array pointers and ranges to sorted triangles and finished pixels. Tests
 * create a primitive, fill or lock it, then render it inside a shader pass and compare the
 * recorded calls with strings built from the primitive's own addresses. The same drawing is
 * exercised from client memory and from buffer objects, which differ in when data is uploaded and
 * in what the pointer arguments mean. Cached GL state is compared with the real state where a
 * mismatch would spoil later draws.
 */
#include "gr/EGL_Primitive.h"

#include "EglContextFixture.h"
#include "gr/EGL_Shader_Default.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using gr::ContextObject;
using gr::EGL_Primitive;
using gr::Primitive;
using gr::VertexFormat;
using test::RecordingGL;

using Calls = std::vector<std::string>;

// With the default format a vertex takes 12 bytes of position and 4 of colour, held in separate
// streams, so these are also the strides expected below.
VertexFormat positionsAndColours(VertexFormat::DataFormat positions = VertexFormat::DF_V3_32)
{
    VertexFormat format;
    format.addPosition(positions).addDiffuse(VertexFormat::DF_V4_8);
    return format;
}

class EGL_PrimitiveTest : public test::EglContextFixture
{
protected:
    explicit EGL_PrimitiveTest(int width = 64, int height = 64) : EglContextFixture(width, height) {}

    lang::Ptr<EGL_Primitive> primitive(const VertexFormat& format, int vertices, int indices, int usage,
                                       Primitive::PrimType type = Primitive::PRIM_TRI)
    {
        // The tests pass usage as a plain number: 4 leaves the data in client memory, while 2
        // creates buffer objects filled with GL_STATIC_DRAW.
        return static_cast<EGL_Primitive*>(context->createPrimitive(
            type, format, vertices, indices, static_cast<gr::Context::UsageFlags>(usage)));
    }

    void write(Primitive& primitive, ContextObject::LockType type)
    {
        // The lock is released when this function returns, and a buffered primitive uploads on
        // that release. Nothing has to be written, as the lock type alone decides what is sent.
        const ContextObject::Lock lock(&primitive, type);
    }

    // Renders in one pass of the shader, as the 2D batcher does.
    void draw(Primitive& primitive, const char* shaderName = "sprite-plain")
    {
        const lang::Ptr<gr::Shader> shader = context->createShader(shaderName, 0);
        primitive.setShader(shader.ptr());
        shader->begin();
        shader->beginPass(0);
        // Cleared after the pass has begun, so that the shader's set-up calls stay out of the
        // record. Assertions after draw() see what render() and the closing of the pass issued.
        gl.clear();
        primitive.render();
        shader->endPass();
        shader->end();
    }

    static const void* stream(Primitive& primitive, VertexFormat::DataType type)
    {
        unsigned char* data = nullptr;
        int pitch = 0;
        // Gives the stream's address in client memory, which is what GL receives as pointer when
        // no buffer is used and as upload source when one is.
        primitive.getVertexDataPtr(type, &data, &pitch);
        return data;
    }

    static const unsigned short* indexArray(Primitive& primitive)
    {
        unsigned short* data = nullptr;
        int pitch = 0;
        primitive.getIndexDataPtr(&data, &pitch);
        return data;
    }
};

// ---- Buffers and uploads

TEST_F(EGL_PrimitiveTest, DynamicPrimitiveDrawsFromClientMemoryWithoutBuffers)
{
    {
        // The inner scope destroys the primitive before the last check, which shows that no buffer
        // is deleted either.
        const lang::Ptr<EGL_Primitive> p = primitive(positionsAndColours(), 6, 6, 4);
        write(*p, ContextObject::LOCK_WRITE);
        EXPECT_EQ(gl.count("glGenBuffers"), 0);
        EXPECT_EQ(gl.count("glBufferData"), 0);
        draw(*p);
        EXPECT_EQ(gl.calls("glVertexPointer"),
                  Calls{RecordingGL::call("glVertexPointer", 3, GL_FLOAT, 12,
                                          stream(*p, VertexFormat::DT_POSITION))});
        EXPECT_EQ(gl.calls("glDrawElements"), Calls{RecordingGL::call("glDrawElements", GL_TRIANGLES, 6,
                                                                      GL_UNSIGNED_SHORT, indexArray(*p))});
        EXPECT_EQ(gl.count("glBindBuffer"), 0);
    }
    EXPECT_EQ(gl.count("glDeleteBuffers"), 0);
}

TEST_F(EGL_PrimitiveTest, BufferedPrimitiveUploadsAfterWritingLocks)
{
    {
        const lang::Ptr<EGL_Primitive> p = primitive(positionsAndColours(), 4, 6, 2);
        // One buffer for the indices and one for each of the two vertex streams.
        EXPECT_EQ(gl.count("glGenBuffers"), 3);
        // The sizes follow from the counts: 6 indices of 2 bytes are 12, 4 positions of 12 bytes
        // are 48 and 4 colours of 4 bytes are 16.
        const std::string elements =
            RecordingGL::call("glBufferData", GL_ELEMENT_ARRAY_BUFFER, 12, indexArray(*p), GL_STATIC_DRAW);
        const std::string positions = RecordingGL::call(
            "glBufferData", GL_ARRAY_BUFFER, 48, stream(*p, VertexFormat::DT_POSITION), GL_STATIC_DRAW);
        const std::string colours = RecordingGL::call("glBufferData", GL_ARRAY_BUFFER, 16,
                                                      stream(*p, VertexFormat::DT_DIFFUSE), GL_STATIC_DRAW);

        gl.clear();
        write(*p, ContextObject::LOCK_WRITE);
        EXPECT_EQ(gl.calls("glBufferData"), (Calls{elements, positions, colours}));
        // Both bindings must return to 0 after an upload. With a buffer still bound, GL would read
        // the address of a later client-memory primitive as an offset into that buffer.
        EXPECT_EQ(EGL_State::sm_current.arrayBuffer, 0u);
        EXPECT_EQ(EGL_State::sm_current.elementArrayBuffer, 0u);

        gl.clear();
        // The flag is an extra bit beside the lock type, hence the cast. It spares the index
        // upload when just the vertices change.
        write(*p, static_cast<ContextObject::LockType>(ContextObject::LOCK_WRITE |
                                                       EGL_Primitive::LOCK_KEEP_INDICES));
        EXPECT_EQ(gl.calls("glBufferData"), (Calls{positions, colours}));

        gl.clear();
        // A read lock promises no changes, so releasing it must not upload anything.
        write(*p, ContextObject::LOCK_READ);
        EXPECT_EQ(gl.count("glBufferData"), 0);

        draw(*p);
        // With a buffer bound the pointer argument is an offset, so null means the start of the
        // buffer.
        EXPECT_EQ(gl.calls("glVertexPointer"),
                  Calls{RecordingGL::call("glVertexPointer", 3, GL_FLOAT, 12, nullptr)});
        EXPECT_EQ(gl.calls("glDrawElements"),
                  Calls{RecordingGL::call("glDrawElements", GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr)});
        // Leaves just the destructor's calls in the record for the count of deletions below.
        gl.clear();
    }
    EXPECT_EQ(gl.count("glDeleteBuffers"), 3);
    EXPECT_EQ(EGL_State::sm_current.elementArrayBuffer, 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// ---- Array pointers and draw calls

TEST_F(EGL_PrimitiveTest, StreamsStartOnFourByteBoundaries)
{
    // Three one-byte components fill 3 bytes, which the alignment pads to 4. That is why the
    // position stride is 4 and not 3.
    const lang::Ptr<EGL_Primitive> p = primitive(positionsAndColours(VertexFormat::DF_V3_8), 3, 0, 4);
    EXPECT_EQ(p->vertexFormat().alignEach(), 4);
    draw(*p);
    EXPECT_EQ(gl.calls("glVertexPointer"), Calls{RecordingGL::call("glVertexPointer", 3, GL_BYTE, 4,
                                                                   stream(*p, VertexFormat::DT_POSITION))});
    EXPECT_EQ(gl.calls("glColorPointer"), Calls{RecordingGL::call("glColorPointer", 4, GL_UNSIGNED_BYTE, 4,
                                                                  stream(*p, VertexFormat::DT_DIFFUSE))});
}

TEST(EGL_Primitive, ComponentTypesFollowTheBytesPerComponent)
{
    // Width alone does not settle the type: one-byte normals are signed, one-byte colours
    // unsigned.
    EXPECT_EQ(gr::getEGLDataType(VertexFormat::DT_NORMAL, VertexFormat::DF_V3_8),
              static_cast<GLenum>(GL_BYTE));
    EXPECT_EQ(gr::getEGLDataType(VertexFormat::DT_DIFFUSE, VertexFormat::DF_V4_8),
              static_cast<GLenum>(GL_UNSIGNED_BYTE));
    EXPECT_EQ(gr::getEGLDataType(VertexFormat::DT_TEX0, VertexFormat::DF_V2_16F),
              static_cast<GLenum>(GL_SHORT));
    EXPECT_EQ(gr::getEGLDataType(VertexFormat::DT_POSITION, VertexFormat::DF_V3_32),
              static_cast<GLenum>(GL_FLOAT));
    // Formats without a matching GL component type give 0, so callers have to treat 0 as having no
    // array to set.
    EXPECT_EQ(gr::getEGLDataType(VertexFormat::DT_DIFFUSE, VertexFormat::DF_V4_5), 0u);
    EXPECT_EQ(gr::getEGLDataType(VertexFormat::DT_DIFFUSE, VertexFormat::DF_NONE), 0u);
    // Texture sets are told apart by the active client unit and not by the array name. Tangents
    // have no fixed-function array and give 0.
    EXPECT_EQ(gr::dataTypeToClientState(VertexFormat::DT_TEX3), static_cast<GLenum>(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(gr::dataTypeToClientState(VertexFormat::DT_TANGENT), 0u);
}

TEST_F(EGL_PrimitiveTest, VertexRangeIsDrawnAndCounted)
{
    const lang::Ptr<EGL_Primitive> p = primitive(positionsAndColours(), 24, 0, 4);
    // The end is exclusive: the range from 6 to 18 draws 18 - 6 = 12 vertices, starting at vertex
    // 6.
    p->setVertexRangeBegin(6);
    p->setVertexRangeEnd(18);
    // The counters run on for the life of the context, so a copy is taken and the differences are
    // checked.
    const gr::Context::Statistics before = context->statistics();
    draw(*p);
    EXPECT_EQ(gl.calls("glDrawArrays"), Calls{RecordingGL::call("glDrawArrays", GL_TRIANGLES, 6, 12)});
    EXPECT_EQ(context->statistics().verticesDrawn - before.verticesDrawn, 12u);
    EXPECT_EQ(context->statistics().trianglesDrawn - before.trianglesDrawn, 10u);
    EXPECT_EQ(context->statistics().primitivesDrawn - before.primitivesDrawn, 1u);
}

TEST_F(EGL_PrimitiveTest, IndexRangeStartsAtItsFirstIndex)
{
    const lang::Ptr<EGL_Primitive> p = primitive(positionsAndColours(), 12, 12, 4, Primitive::PRIM_TRISTRIP);
    // Indices 3 to 8 are drawn, six in all. The range start moves the index pointer by three
    // elements, which is 6 bytes, and not the vertex pointers.
    p->setIndexRangeBegin(3);
    p->setIndexRangeEnd(9);
    const unsigned int before = context->statistics().trianglesDrawn;
    draw(*p);
    EXPECT_EQ(gl.calls("glDrawElements"), Calls{RecordingGL::call("glDrawElements", GL_TRIANGLE_STRIP, 6,
                                                                  GL_UNSIGNED_SHORT, indexArray(*p) + 3)});
    EXPECT_EQ(context->statistics().trianglesDrawn - before, 2u);
}

TEST_F(EGL_PrimitiveTest, TextureSetsUseTheirOwnClientUnitsAndMatrices)
{
    VertexFormat format = positionsAndColours();
    format.addTextureCoordinate(VertexFormat::DF_V2_32).addTextureCoordinate(VertexFormat::DF_V2_32);
    const lang::Ptr<EGL_Primitive> p = primitive(format, 3, 0, 4);
    // x is the scale, y and z are the offsets in the two directions. They end up in the texture
    // matrix, where elements 12 and 13 hold the translation because GL stores matrices by column.
    p->setVertexTextureCoordinateScaleBias(math::float4(0.5f, 0.25f, 0.125f, 0.0f));
    draw(*p);
    EXPECT_EQ(gl.count("glTexCoordPointer"), 2);
    EXPECT_EQ(gl.count("glLoadMatrixf"), 2);
    // Rendering has to switch its coordinate arrays off again, or a later primitive without
    // texture coordinates would leave GL reading stale pointers.
    EXPECT_FALSE(EGL_State::sm_current.textureCoordArray[0]);
    EXPECT_FALSE(EGL_State::sm_current.textureCoordArray[1]);
    // This call goes past the state cache, so the unit is put back from the cached value
    // afterwards. Otherwise the next draw would skip a unit change that it needs. The same holds
    // for glActiveTexture below.
    glClientActiveTexture(GL_TEXTURE1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    glClientActiveTexture(EGL_State::sm_current.clientActiveTexture);
    glActiveTexture(GL_TEXTURE1);
    GLfloat matrix[16];
    glGetFloatv(GL_TEXTURE_MATRIX, matrix);
    EXPECT_EQ(matrix[0], 0.5f);
    EXPECT_EQ(matrix[12], 0.25f);
    EXPECT_EQ(matrix[13], 0.125f);
    glActiveTexture(EGL_State::sm_current.activeTexture);

    // The second draw finds every matrix cached.
    draw(*p);
    EXPECT_EQ(gl.count("glLoadMatrixf"), 0);
    EXPECT_EQ(gl.count("glMatrixMode"), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// ---- Sorting

TEST_F(EGL_PrimitiveTest, BackToFrontShaderDrawsTheFarTriangleFirst)
{
    VertexFormat format;
    format.addPosition(VertexFormat::DF_V3_32);
    // Two triangles, the first at z = 1 and the second at z = 5. Seen from the camera at the
    // origin, the second is the farther one.
    const float positions[] = {0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 5, 1, 0, 5, 0, 1, 5};
    const unsigned short order[] = {0, 1, 2, 3, 4, 5};
    for (const Primitive::PrimType type : {Primitive::PRIM_TRI, Primitive::PRIM_LINE})
    {
        const lang::Ptr<EGL_Primitive> p = primitive(format, 6, 6, 4, type);
        p->setVertexData(VertexFormat::DT_POSITION, 0, positions, VertexFormat::DF_V3_32, 6);
        p->setIndexData(0, order, 2, 6);
        const lang::Ptr<gr::Shader> shader = context->createShader("sprite-plain", 0);
        shader->setSort(gr::Shader::SORT_BACKTOFRONT);
        shader->setVector(gr::Shader::PARAM_CAMERAP, math::float4(0.0f, 0.0f, 0.0f, 1.0f));
        p->setShader(shader.ptr());
        p->render();
        shader->setSort(gr::Shader::SORT_NONE);
        int indices[6];
        // Sorting rearranges the primitive's own index array, so the new order can be read back
        // after rendering.
        p->getIndices(0, indices, 6);
        // Triangles come out as 3, 4, 5, 0, 1, 2, with the far one first. Lines are not sorted and
        // keep 0 at the front, so the same two checks expect 0 and 3.
        const int far = type == Primitive::PRIM_TRI ? 3 : 0;
        EXPECT_EQ(indices[0], far) << type;
        EXPECT_EQ(indices[3], 3 - far) << type;
    }
}

// ---- Pixels

struct CoverCase
{
    gr::Context::OrientationType orientation;
    // Takes the same numbers as primitive(): 4 for client memory, 2 for buffers, so both paths are
    // checked under both orientations.
    int usage;
    // A pixel inside the drawn half and one outside, in GL window coordinates.
    int inside[2];
    int outside[2];
};

class LeftHalfOfClipSpace : public EGL_PrimitiveTest, public testing::WithParamInterface<CoverCase>
{
protected:
    // The sides differ, so mixing up width and height under a quarter turn would move the edge
    // away from the tested pixels.
    LeftHalfOfClipSpace() : EGL_PrimitiveTest(40, 24) {}
};

TEST_P(LeftHalfOfClipSpace, IsColouredOverTheEnginesClearColour)
{
    const CoverCase& c = GetParam();
    // Replaces the fixture's context with one in the case's orientation. This has to come before
    // the primitive and shader are made, since they are created through the context.
    context = create(surface.width(), surface.height(), c.orientation);
    context->clear(0xFF0000FF, true, true, false);
    context->setOrthographicProjection();
    // Two triangles covering x from -1 to 0 over the full height, which is the left half of clip
    // space.
    const float positions[] = {-1, -1, 0, 0, -1, 0, 0, 1, 0, -1, -1, 0, 0, 1, 0, -1, 1, 0};
    const float colours[] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255,
                             255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const lang::Ptr<EGL_Primitive> p = primitive(positionsAndColours(), 6, 0, c.usage);
    {
        // One lock spans both writes, so a buffered primitive uploads when the scope closes, with
        // both streams filled and before the draw.
        const ContextObject::Lock lock(p.ptr(), ContextObject::LOCK_WRITE);
        p->setVertexData(VertexFormat::DT_POSITION, 0, positions, VertexFormat::DF_V3_32, 6);
        // Colours are given as floats from 0 to 255 and converted to the stream's unsigned bytes,
        // so 255 becomes a full channel.
        p->setVertexData(VertexFormat::DT_DIFFUSE, 0, colours, VertexFormat::DF_V4_32, 6);
    }
    draw(*p);
    // Waits until GL has finished drawing before pixels are read.
    glFinish();
    EXPECT_EQ(surface.pixel(c.inside[0], c.inside[1]), (test::GlesContext::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(surface.pixel(c.outside[0], c.outside[1]), (test::GlesContext::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The edge lies in the middle of the surface. Unturned, columns 19 and 20 are its two sides; after
// a quarter turn, rows 12 and 11 are, counted from the bottom.
INSTANTIATE_TEST_SUITE_P(EGL_Primitive, LeftHalfOfClipSpace,
                         testing::Values(CoverCase{gr::Context::ORIENTATION_0, 4, {2, 12}, {37, 12}},
                                         CoverCase{gr::Context::ORIENTATION_0, 2, {19, 1}, {20, 22}},
                                         // A quarter turn puts clip space's left half at the top.
                                         CoverCase{gr::Context::ORIENTATION_90, 4, {20, 22}, {20, 1}},
                                         CoverCase{gr::Context::ORIENTATION_90, 2, {1, 12}, {38, 11}}));

} // namespace
