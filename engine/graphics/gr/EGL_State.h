#pragma once

#include "gr/GLFunctions.h"
#include "gr/Rect.h"
#include "lang/Hashtable.h"
#include "math/float4x4.h"

// What the graphics engine believes the GL holds. Every state change of the engine goes through
// sm_current and reaches GL only when the wanted value differs from the one recorded. Code that changes
// GL state behind it (the game's world drawing) copies sm_defaults over sm_current as a whole record
// afterwards: that copy sends nothing, and the defaults' impossible viewport and scissor boxes make the
// next requests for them reach GL.
class EGL_State
{
public:
    static constexpr int TEXTURE_UNITS = 8;
    // Model-view, projection, then the texture matrix of each unit.
    static constexpr int MATRIX_SLOTS = 2 + TEXTURE_UNITS;
    static const math::float4x4 IDENTITY;

    // The state of a fresh GL context, as far as the engine relies on it (GL_DITHER recorded off).
    EGL_State();

    // Capability to enabled; a missing key reads false. The keys GL_TEXTURE_2D + u stand for
    // GL_TEXTURE_2D on texture unit u.
    lang::Hashtable<unsigned int, bool> capabilities;
    // As the engine wrote them, row after row; GL receives their transposes.
    math::float4x4 matrices[MATRIX_SLOTS];
    // GL window coordinates, as (x, y, x + width, y + height).
    gr::Rect viewport;
    gr::Rect scissorBox;
    GLenum clientActiveTexture;
    GLenum activeTexture;
    GLuint boundTexture[TEXTURE_UNITS];
    GLenum blendSource;
    GLenum blendDestination;
    // 0 until the engine first sets one.
    GLenum depthFunction;
    GLenum frontFace;
    // The mode GL has, and the one the next matrix load is for.
    GLenum appliedMatrixMode;
    GLenum matrixMode;
    bool vertexArray;
    bool normalArray;
    bool colorArray;
    bool pointSizeArray;
    // One per client texture unit.
    bool textureCoordArray[TEXTURE_UNITS];
    GLuint arrayBuffer;
    GLuint elementArrayBuffer;
    float clearColor[4];
    float lineWidth;
    bool depthMask;

    static EGL_State sm_current;
    static EGL_State sm_defaults;

    // ---- Cached GL calls on sm_current: each records the wanted value and calls GL only on a change.
    static void enable(GLenum capability);
    static void disable(GLenum capability);
    static void setCapability(GLenum capability, bool enabled);
    static void setActiveTexture(GLenum unit);
    static void setClientActiveTexture(GLenum unit);
    // Makes the unit active only when its binding changes.
    static void bindTexture(int unit, GLuint name);
    static void setBlendFunc(GLenum source, GLenum destination);
    static void setDepthFunc(GLenum function);
    static void setDepthMask(bool enabled);
    static void setFrontFace(GLenum mode);
    // Selects the slot of the next loadMatrixf (GL_TEXTURE: the active unit's); sends nothing.
    static void setMatrixMode(GLenum mode);
    // Compares the sixteen floats bitwise with the selected slot.
    static void loadMatrixf(const math::float4x4& matrix);
    static void setViewport(int x, int y, int width, int height);
    // Compares before raising: a negative width or height is sent as 0, and sent again each time.
    static void setScissor(int x, int y, int width, int height);
    static void setClearColor(const float rgba[4]);
    static void setLineWidth(float width);
    // A client array; GL_TEXTURE_COORD_ARRAY is the client-active unit's.
    static void setClientState(GLenum array, bool enabled);
    // GL_ARRAY_BUFFER and GL_ELEMENT_ARRAY_BUFFER; other targets do nothing.
    static void bindBuffer(GLenum target, GLuint name);
    // A deleted buffer name is bound nowhere any more: a later one of the same number gets bound anew.
    static void forgetBuffer(GLuint name);
    // The same for a deleted texture name on every unit.
    static void forgetTexture(GLuint name);
    // For the end of a context: both instances go back to a fresh GL context's state and lose every
    // recorded capability, so that each is sent again.
    static void forgetContext();
    // For the start of a context: the GL context may be one an earlier context or the game's own
    // drawing left in any state, so both instances go back to a fresh GL context's state and GL is
    // made to hold it. The viewport, the scissor box and the depth function stay unknown.
    static void startContext();
};
