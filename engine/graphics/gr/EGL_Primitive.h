#pragma once

#include "gr/DIPrimitive.h"
#include "gr/GLFunctions.h"
#include "gr/Shader.h"
#include "lang/Ptr.h"

namespace gr
{

class EGL_Context;

// The OpenGL ES 1.1 primitive: device-independent vertex streams and indices drawn with the
// fixed-function client arrays. A dynamic primitive (usage 4, every primitive of the context's pool)
// draws straight from client memory; any other usage keeps one GL buffer per stream and one for the
// indices, uploaded whole when a writing lock ends. Every GL state change goes through the GL state
// cache.
class EGL_Primitive : public DIPrimitive
{
public:
    // Lock flag: the indices were not changed and are not uploaded again.
    static constexpr int LOCK_KEEP_INDICES = 4;

    // The format is kept with every stream element on a 4-byte boundary.
    EGL_Primitive(EGL_Context* context, PrimType type, const VertexFormat& format, int vertices, int indices,
                  int usage);
    ~EGL_Primitive() override;

    void allocate(const VertexFormat& format, int vertices, int indices) override;
    void deallocate() override;
    void lock(LockType type) override;
    // Uploads after a lock that may have written (bit 2), unless the primitive is dynamic.
    void unlock() override;
    // Takes a reference on the shader.
    void setShader(Shader* shader) override;
    Shader* shader() const override;
    PrimType type() const override;
    // Draws the vertex range, or the index range when there are indices, with the GL state the caller's
    // shader pass has set; a shader that sorts has the triangles sorted first.
    void render() override;
    int usage() const { return m_usage; }

private:
    void sortTriangles(Shader::SortType sort);
    void setTextureMatrix(int set) const;

    EGL_Context* m_context;
    lang::Ptr<Shader> m_shader;
    GLuint m_indexBuffer;
    GLuint m_vertexBuffers[16];
    PrimType m_type;
    int m_lockFlags;
    int m_usage;
};

// The client array of a data type (the texture coordinates of sets 0 to 3 on their client units), 0
// for types that have none.
GLenum dataTypeToClientState(VertexFormat::DataType type);
// Select the set's client texture unit, then switch its array through the GL state cache.
void enableClientState(VertexFormat::DataType type);
void disableClientState(VertexFormat::DataType type);
// Points the data type's client array at the data; types without one send nothing.
void myglVertexAttribPointer(VertexFormat::DataType type, int components, GLenum glType, int stride,
                             const void* pointer);
// The GL component type of a stored format, from its bytes per component: bytes are unsigned for
// colours; 0 for formats GL cannot read.
GLenum getEGLDataType(VertexFormat::DataType type, VertexFormat::DataFormat format);

} // namespace gr
