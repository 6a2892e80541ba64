/*
 * Draws vertex and index data through OpenGL ES 1.1 client arrays, either straight from memory or
 * from GL buffers. A dynamic primitive has no buffers and passes GL the addresses of its data; any
 * other gets an index buffer and one vertex buffer for each data type in its format, filled when a
 * write lock is released. Drawing sorts the triangles first if the shader asks for it, then sets
 * the array pointers and texture matrices, draws the current range, and switches the arrays off
 * again. Bindings go through the EGL_State cache, so it must be told when a buffer is deleted.
 */
#include "gr/EGL_Primitive.h"

#include "gr/EGL_Context.h"
#include "gr/EGL_State.h"

#include <cstdint>

namespace gr
{

namespace
{

const int TEXTURE_SETS = 4;

GLenum drawMode(Primitive::PrimType type)
{
    switch (type)
    {
    case Primitive::PRIM_POINT:
        return GL_POINTS;
    case Primitive::PRIM_LINE:
        return GL_LINES;
    case Primitive::PRIM_LINESTRIP:
        return GL_LINE_STRIP;
    case Primitive::PRIM_TRI:
        return GL_TRIANGLES;
    case Primitive::PRIM_TRISTRIP:
        return GL_TRIANGLE_STRIP;
    case Primitive::PRIM_TRIFAN:
        return GL_TRIANGLE_FAN;
    default:
        // GL rejects it.
        return static_cast<GLenum>(-1);
    }
}

bool isTextureSet(VertexFormat::DataType type)
{
    // Relies on the four texture types having consecutive values, as does the unit arithmetic
    // below.
    return type >= VertexFormat::DT_TEX0 && type <= VertexFormat::DT_TEX3;
}

void selectClientUnit(VertexFormat::DataType type)
{
    if (isTextureSet(type))
    {
        // GL keeps a separate texture coordinate array for each client unit, so the unit must be
        // selected before the array is enabled or given its pointer. The other arrays exist once
        // and need no selection.
        EGL_State::setClientActiveTexture(GL_TEXTURE0 + (type - VertexFormat::DT_TEX0));
    }
}

VertexFormat withStreamsOnFourBytes(const VertexFormat& format)
{
    VertexFormat aligned = format;
    aligned.setAlignEach(4);
    return aligned;
}

} // namespace

// ---- Client arrays

GLenum dataTypeToClientState(VertexFormat::DataType type)
{
    switch (type)
    {
    case VertexFormat::DT_POSITION:
        return GL_VERTEX_ARRAY;
    case VertexFormat::DT_NORMAL:
        return GL_NORMAL_ARRAY;
    case VertexFormat::DT_DIFFUSE:
        return GL_COLOR_ARRAY;
    case VertexFormat::DT_TEX0:
    case VertexFormat::DT_TEX1:
    case VertexFormat::DT_TEX2:
    case VertexFormat::DT_TEX3:
        return GL_TEXTURE_COORD_ARRAY;
    default:
        return 0;
    }
}

void enableClientState(VertexFormat::DataType type)
{
    selectClientUnit(type);
    EGL_State::setClientState(dataTypeToClientState(type), true);
}

void disableClientState(VertexFormat::DataType type)
{
    selectClientUnit(type);
    EGL_State::setClientState(dataTypeToClientState(type), false);
}

void myglVertexAttribPointer(VertexFormat::DataType type, int components, GLenum glType, int stride,
                             const void* pointer)
{
    switch (type)
    {
    case VertexFormat::DT_POSITION:
        gl().glVertexPointer(components, glType, stride, pointer);
        break;
    case VertexFormat::DT_NORMAL:
        // Normals have three components by definition, so GL takes no count here.
        gl().glNormalPointer(glType, stride, pointer);
        break;
    case VertexFormat::DT_DIFFUSE:
        gl().glColorPointer(components, glType, stride, pointer);
        break;
    case VertexFormat::DT_TEX0:
    case VertexFormat::DT_TEX1:
    case VertexFormat::DT_TEX2:
    case VertexFormat::DT_TEX3:
        // Applies to the client unit that enableClientState selected last, so that call has to
        // come first for the same type.
        gl().glTexCoordPointer(components, glType, stride, pointer);
        break;
    default:
        break;
    }
}

GLenum getEGLDataType(VertexFormat::DataType type, VertexFormat::DataFormat format)
{
    const int components = VertexFormat::getDataDim(format);
    // The GL type follows from the bytes per component: three components in 12 bytes give 4, a
    // float, and four in 4 bytes give 1, a byte. The test avoids dividing by zero for a format
    // without components.
    const int bytes = components > 0 ? VertexFormat::getDataSize(format) / components : 0;
    switch (bytes)
    {
    case 1:
        // glColorPointer does not accept signed bytes, while positions, normals and texture
        // coordinates take no unsigned ones.
        return type == VertexFormat::DT_DIFFUSE ? GL_UNSIGNED_BYTE : GL_BYTE;
    case 2:
        return GL_SHORT;
    case 4:
        return GL_FLOAT;
    default:
        return 0;
    }
}

// ---- Life and buffers

EGL_Primitive::EGL_Primitive(EGL_Context* context, PrimType type, const VertexFormat& format, int vertices,
                             int indices, int usage)
    : m_context(context), m_indexBuffer(0), m_vertexBuffers(), m_type(type), m_lockFlags(0), m_usage(usage)
{
    setFormat(withStreamsOnFourBytes(format), vertices, indices);
}

EGL_Primitive::~EGL_Primitive()
{
    // The GL buffers have to go here: once the base destructor runs, a virtual call no longer
    // reaches this class.
    deallocate();
}

void EGL_Primitive::allocate(const VertexFormat& format, int vertices, int indices)
{
    DIPrimitive::allocate(format, vertices, indices);
    if (m_usage == Context::USAGE_DYNAMIC)
    {
        return;
    }
    if ((indices & 0xFFFF) > 0)
    {
        gl().glGenBuffers(1, &m_indexBuffer);
    }
    for (int type = 0; type < VertexFormat::DT_COUNT; ++type)
    {
        if (format.getDataFormat(static_cast<VertexFormat::DataType>(type)) != VertexFormat::DF_NONE)
        {
            // This only reserves a name; the buffer gets its storage and contents at the first
            // unlock after writing.
            gl().glGenBuffers(1, &m_vertexBuffers[type]);
        }
    }
}

void EGL_Primitive::deallocate()
{
    DIPrimitive::deallocate();
    if (m_usage == Context::USAGE_DYNAMIC)
    {
        return;
    }
    if (m_indexBuffer != 0)
    {
        gl().glDeleteBuffers(1, &m_indexBuffer);
        // GL may hand a deleted name out again, and a cache that still believed it bound would
        // skip binding the new buffer. The name is cleared only afterwards, because the cache
        // needs it.
        EGL_State::forgetBuffer(m_indexBuffer);
        m_indexBuffer = 0;
    }
    for (GLuint& buffer : m_vertexBuffers)
    {
        if (buffer != 0)
        {
            gl().glDeleteBuffers(1, &buffer);
            EGL_State::forgetBuffer(buffer);
            buffer = 0;
        }
    }
}

void EGL_Primitive::lock(LockType type)
{
    // Only the flags are kept; unlock reads them to decide what to upload.
    m_lockFlags = type;
}

void EGL_Primitive::unlock()
{
    const int flags = m_lockFlags;
    m_lockFlags = 0;
    // A dynamic primitive is drawn from the memory just written, and a lock without writing
    // changed nothing, so neither uploads.
    if (m_usage == Context::USAGE_DYNAMIC || !(flags & LOCK_WRITE))
    {
        return;
    }
    if (!(flags & LOCK_KEEP_INDICES) && m_indexBuffer != 0)
    {
        unsigned short* indexData = nullptr;
        int indexPitch = 0;
        getIndexDataPtr(&indexData, &indexPitch);
        EGL_State::bindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        // Indices are unsigned shorts, hence two bytes each: 300 indices upload 600 bytes.
        gl().glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices()) * 2, indexData,
                          GL_STATIC_DRAW);
        EGL_State::bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // Every upload replaces the whole buffer, whatever range was written.
    for (int type = 0; type < VertexFormat::DT_COUNT; ++type)
    {
        const VertexFormat::DataType dataType = static_cast<VertexFormat::DataType>(type);
        if (vertexFormat().getDataFormat(dataType) == VertexFormat::DF_NONE)
        {
            continue;
        }
        unsigned char* data = nullptr;
        int pitch = 0;
        getVertexDataPtr(dataType, &data, &pitch);
        EGL_State::bindBuffer(GL_ARRAY_BUFFER, m_vertexBuffers[type]);
        gl().glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices()) * pitch, data, GL_STATIC_DRAW);
        // Left bound, the buffer would make GL read a later client-memory pointer as an offset
        // into it.
        EGL_State::bindBuffer(GL_ARRAY_BUFFER, 0);
    }
}

void EGL_Primitive::setShader(Shader* shader)
{
    m_shader = shader;
}

Shader* EGL_Primitive::shader() const
{
    return m_shader.ptr();
}

Primitive::PrimType EGL_Primitive::type() const
{
    return m_type;
}

// ---- Drawing

void EGL_Primitive::render()
{
    // Only triangle lists with at least one whole triangle are sorted. This comes before the array
    // setup because the sort's unlock can upload buffers and change the bindings.
    if (m_shader && m_shader->sort() != Shader::SORT_NONE && m_type == PRIM_TRI &&
        (indices() > 0 ? indices() : vertices()) / 3 > 0)
    {
        sortTriangles(m_shader->sort());
    }
    const bool dynamic = m_usage == Context::USAGE_DYNAMIC;
    if (dynamic)
    {
        // With no buffer bound, GL takes the array pointers as memory addresses.
        EGL_State::bindBuffer(GL_ARRAY_BUFFER, 0);
    }
    const VertexFormat& format = vertexFormat();
    for (int type = 0; type < VertexFormat::DT_COUNT; ++type)
    {
        const VertexFormat::DataType dataType = static_cast<VertexFormat::DataType>(type);
        const VertexFormat::DataFormat dataFormat = format.getDataFormat(dataType);
        if (dataFormat == VertexFormat::DF_NONE)
        {
            continue;
        }
        enableClientState(dataType);
        unsigned char* data = nullptr;
        int pitch = 0;
        getVertexDataPtr(dataType, &data, &pitch);
        const void* pointer = data;
        if (!dynamic)
        {
            // GL records the bound buffer with each pointer call, so every type binds its own just
            // before; the null pointer then means offset 0.
            EGL_State::bindBuffer(GL_ARRAY_BUFFER, m_vertexBuffers[type]);
            pointer = nullptr;
        }
        myglVertexAttribPointer(dataType, VertexFormat::getDataDim(dataFormat),
                                getEGLDataType(dataType, dataFormat), pitch, pointer);
    }
    for (int set = 0; set < TEXTURE_SETS; ++set)
    {
        if (format.getDataFormat(static_cast<VertexFormat::DataType>(VertexFormat::DT_TEX0 + set)) !=
            VertexFormat::DF_NONE)
        {
            setTextureMatrix(set);
        }
    }

    Context::Statistics& statistics = m_context->statistics();
    const int vertexCount = vertexRangeEnd() - vertexRangeBegin();
    if (indices() > 0)
    {
        const int indexCount = indexRangeEnd() - indexRangeBegin();
        EGL_State::bindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamic ? 0 : m_indexBuffer);
        unsigned short* indexData = nullptr;
        int indexPitch = 0;
        getIndexDataPtr(&indexData, &indexPitch);
        // The index pointer is an address for a dynamic primitive and a byte offset into the bound
        // buffer otherwise. A range starting at index 6 adds 2 * 6 = 12 bytes to either.
        const std::uintptr_t base = dynamic ? reinterpret_cast<std::uintptr_t>(indexData) : 0;
        gl().glDrawElements(drawMode(m_type), indexCount, GL_UNSIGNED_SHORT,
                            reinterpret_cast<const void*>(base + 2u * indexRangeBegin()));
        statistics.verticesDrawn += vertexCount;
        // Counted as a list whatever the type: 30 indices add 10 triangles.
        statistics.trianglesDrawn += indexCount / 3;
    }
    else
    {
        EGL_State::bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        gl().glDrawArrays(drawMode(m_type), vertexRangeBegin(), vertexCount);
        statistics.verticesDrawn += vertexCount;
        // Counted as a strip whatever the type; a range of fewer than three vertices adds none.
        statistics.trianglesDrawn += vertexCount > 2 ? vertexCount - 2 : 0;
    }
    statistics.primitivesDrawn += 1;

    for (int type = 0; type < VertexFormat::DT_COUNT; ++type)
    {
        const VertexFormat::DataType dataType = static_cast<VertexFormat::DataType>(type);
        if (format.getDataFormat(dataType) != VertexFormat::DF_NONE)
        {
            // An array left enabled would make the next draw read this primitive's data, even if
            // its own format lacks that type.
            disableClientState(dataType);
        }
    }
}

// The lock makes the unlock upload the reordered indices when they live in a buffer.
void EGL_Primitive::sortTriangles(Shader::SortType sort)
{
    const ContextObject::Lock guard(this, LOCK_READWRITE);
    const lang::Array<math::float4x4>& bones = m_context->bonePalette();
    switch (sort)
    {
    case Shader::SORT_BACKTOFRONT:
        // Ordering by depth needs the camera, the world matrix and the bones; the inside-out and
        // outside-in orders below take only the scratch buffer.
        sortBackToFront(m_context->cameraPosition().xyz(), m_context->worldMatrix(), bones.data(),
                        bones.size(), m_context->sortBuffer());
        break;
    case Shader::SORT_FRONTTOBACK:
        sortFrontToBack(m_context->cameraPosition().xyz(), m_context->worldMatrix(), bones.data(),
                        bones.size(), m_context->sortBuffer());
        break;
    case Shader::SORT_INSIDEOUT:
        sortInsideOut(m_context->sortBuffer());
        break;
    case Shader::SORT_OUTSIDEIN:
        sortOutsideIn(m_context->sortBuffer());
        break;
    default:
        break;
    }
}

void EGL_Primitive::setTextureMatrix(int set) const
{
    // The identity is loaded too when there is no scale or bias, so that an earlier primitive's
    // matrix does not stay in force.
    math::float4x4 wanted = EGL_State::IDENTITY;
    if (!vertexTextureCoordinateScaleBiasIsIdentity())
    {
        const math::float4& scaleBias = vertexTextureCoordinateScaleBias();
        // One scale serves both axes, and the biases go in the fourth column. With (2, 0.5, 0.25),
        // the coordinate (0.25, 0.25) becomes (0.25 * 2 + 0.5, 0.25 * 2 + 0.25) = (1, 0.75).
        wanted.m[0][0] = scaleBias.x;
        wanted.m[1][1] = scaleBias.x;
        wanted.m[0][3] = scaleBias.y;
        wanted.m[1][3] = scaleBias.z;
    }
    // Each texture unit has its own texture matrix, so the unit must be active before the matrix
    // is loaded.
    EGL_State::setActiveTexture(GL_TEXTURE0 + set);
    EGL_State::setMatrixMode(GL_TEXTURE);
    EGL_State::loadMatrixf(wanted);
}

} // namespace gr
