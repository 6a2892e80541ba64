/*
 * Filters the engine's GL state changes through a record on the CPU side, so that asking for a
 * value already recorded costs no GL call. The usual setter compares with sm_current, writes the
 * new value there and then calls through gl(), whose function table has to be loaded by then.
 * Texture calls act on GL's active unit, so the record tracks that unit and switches it first
 * where a call needs another. startContext brings record and GL into step, while forgetContext,
 * forgetBuffer and forgetTexture change only the record.
 */
#include "gr/EGL_State.h"

#include <cstring>

using gr::gl;

namespace
{

// The capabilities a fresh record knows, all off except multisampling.
const GLenum KNOWN_CAPABILITIES[] = {
    GL_VERTEX_ARRAY,
    GL_NORMAL_ARRAY,
    GL_COLOR_ARRAY,
    GL_TEXTURE_COORD_ARRAY,
    GL_POINT_SIZE_ARRAY_OES,
    GL_NORMALIZE,
    GL_RESCALE_NORMAL,
    GL_CLIP_PLANE0,
    GL_CLIP_PLANE1,
    GL_CLIP_PLANE2,
    GL_CLIP_PLANE3,
    GL_CLIP_PLANE4,
    GL_CLIP_PLANE5,
    GL_FOG,
    GL_LIGHTING,
    GL_COLOR_MATERIAL,
    GL_LIGHT0,
    GL_POINT_SMOOTH,
    GL_POINT_SPRITE_OES,
    GL_LINE_SMOOTH,
    GL_CULL_FACE,
    GL_POLYGON_OFFSET_FILL,
    GL_MULTISAMPLE,
    GL_SAMPLE_ALPHA_TO_COVERAGE,
    GL_SAMPLE_ALPHA_TO_ONE,
    GL_SAMPLE_COVERAGE,
    0x80AB,
    GL_TEXTURE_2D + 0,
    GL_TEXTURE_2D + 1,
    GL_TEXTURE_2D + 2,
    GL_TEXTURE_2D + 3,
    GL_TEXTURE_2D + 4,
    GL_TEXTURE_2D + 5,
    GL_TEXTURE_2D + 6,
    GL_TEXTURE_2D + 7,
    GL_SCISSOR_TEST,
    GL_ALPHA_TEST,
    GL_STENCIL_TEST,
    GL_DEPTH_TEST,
    GL_BLEND,
    GL_DITHER,
    GL_COLOR_LOGIC_OP,
};

// Far larger than an ordinary window, so a normal first request differs from it. The constructor
// copies it into both static records, so its definition has to stay above theirs.
const gr::Rect UNKNOWN_BOX(-10000, -10000, 10000, 10000);

// Keys of the capability table that GL does not take as capabilities: the client arrays are switched
// by their own calls, and 0x80AB is a sample-coverage setting.
bool isSentAsCapability(GLenum key)
{
    switch (key)
    {
    case GL_VERTEX_ARRAY:
    case GL_NORMAL_ARRAY:
    case GL_COLOR_ARRAY:
    case GL_TEXTURE_COORD_ARRAY:
    case GL_POINT_SIZE_ARRAY_OES:
    case 0x80AB:
        return false;
    default:
        return true;
    }
}

// Recognises the per-unit keys by range: with 8 units they run from GL_TEXTURE_2D + 0 to
// GL_TEXTURE_2D + 7. The sums are table keys and not GL enums, so setCapability has to turn them
// back into GL_TEXTURE_2D before it calls GL.
bool isTextureUnitKey(GLenum capability)
{
    return capability >= GL_TEXTURE_2D && capability < GL_TEXTURE_2D + EGL_State::TEXTURE_UNITS;
}

// Index into matrices for the recorded mode. GL_TEXTURE with GL_TEXTURE0 + 3 active gives 2 + 3 =
// 5; the active unit must be below TEXTURE_UNITS for the index to fit. A mode other than
// GL_PROJECTION or GL_TEXTURE falls to the model-view slot 0.
int matrixSlot(const EGL_State& state)
{
    switch (state.matrixMode)
    {
    case GL_PROJECTION:
        return 1;
    case GL_TEXTURE:
        return 2 + static_cast<int>(state.activeTexture - GL_TEXTURE0);
    default:
        return 0;
    }
}

// Hands out the field itself, so that setClientState can compare and update it through one
// pointer. The texture coordinate flag depends on the client-active unit, which is separate from
// the active unit used for binding. Null means the array is not tracked.
bool* clientArrayFlag(EGL_State& state, GLenum array)
{
    switch (array)
    {
    case GL_VERTEX_ARRAY:
        return &state.vertexArray;
    case GL_NORMAL_ARRAY:
        return &state.normalArray;
    case GL_COLOR_ARRAY:
        return &state.colorArray;
    case GL_POINT_SIZE_ARRAY_OES:
        return &state.pointSizeArray;
    case GL_TEXTURE_COORD_ARRAY:
        return &state.textureCoordArray[state.clientActiveTexture - GL_TEXTURE0];
    default:
        return nullptr;
    }
}

} // namespace

// Defined before the two records, whose construction reads it.
const math::float4x4 EGL_State::IDENTITY(1.0f);

EGL_State EGL_State::sm_current;
EGL_State EGL_State::sm_defaults;

EGL_State::EGL_State()
    : viewport(UNKNOWN_BOX), scissorBox(UNKNOWN_BOX), clientActiveTexture(GL_TEXTURE0),
      activeTexture(GL_TEXTURE0), boundTexture(), blendSource(GL_ONE), blendDestination(GL_ZERO),
      depthFunction(0), frontFace(GL_CCW), appliedMatrixMode(GL_MODELVIEW), matrixMode(GL_MODELVIEW),
      vertexArray(false), normalArray(false), colorArray(false), pointSizeArray(false), textureCoordArray(),
      arrayBuffer(0), elementArrayBuffer(0), clearColor(), lineWidth(1.0f), depthMask(true)
{
    for (const GLenum capability : KNOWN_CAPABILITIES)
    {
        // Only GL_MULTISAMPLE compares equal and is recorded on; the other listed keys get an
        // explicit false entry.
        capabilities.put(capability, capability == GL_MULTISAMPLE);
    }
    for (math::float4x4& matrix : matrices)
    {
        matrix = IDENTITY;
    }
}

// ---- Capabilities and texture units

void EGL_State::enable(GLenum capability)
{
    setCapability(capability, true);
}

void EGL_State::disable(GLenum capability)
{
    setCapability(capability, false);
}

// Shared by enable and disable. A unit key also moves the active unit and leaves it there:
// enabling GL_TEXTURE_2D + 3 activates GL_TEXTURE0 + 3 and then sends GL_TEXTURE_2D. When the
// record already agrees, the active unit is not touched either.
void EGL_State::setCapability(GLenum capability, bool enabled)
{
    bool& recorded = sm_current.capabilities[capability];
    if (recorded == enabled)
    {
        return;
    }
    recorded = enabled;
    GLenum sent = capability;
    if (isTextureUnitKey(capability))
    {
        setActiveTexture(GL_TEXTURE0 + (capability - GL_TEXTURE_2D));
        sent = GL_TEXTURE_2D;
    }
    if (enabled)
    {
        gl().glEnable(sent);
    }
    else
    {
        gl().glDisable(sent);
    }
}

void EGL_State::setActiveTexture(GLenum unit)
{
    if (sm_current.activeTexture != unit)
    {
        sm_current.activeTexture = unit;
        gl().glActiveTexture(unit);
    }
}

void EGL_State::setClientActiveTexture(GLenum unit)
{
    if (sm_current.clientActiveTexture != unit)
    {
        sm_current.clientActiveTexture = unit;
        gl().glClientActiveTexture(unit);
    }
}

// The unit is an index from 0 to TEXTURE_UNITS - 1, not a GL enum. It has to be activated before
// glBindTexture, which binds on whichever unit GL has active.
void EGL_State::bindTexture(int unit, GLuint name)
{
    if (sm_current.boundTexture[unit] != name)
    {
        setActiveTexture(GL_TEXTURE0 + unit);
        sm_current.boundTexture[unit] = name;
        gl().glBindTexture(GL_TEXTURE_2D, name);
    }
}

// ---- Fragment state

void EGL_State::setBlendFunc(GLenum source, GLenum destination)
{
    if (sm_current.blendSource != source || sm_current.blendDestination != destination)
    {
        sm_current.blendSource = source;
        sm_current.blendDestination = destination;
        gl().glBlendFunc(source, destination);
    }
}

void EGL_State::setDepthFunc(GLenum function)
{
    // The initial 0 is no GL comparison function, so the first real one differs from it and is
    // sent.
    if (sm_current.depthFunction != function)
    {
        sm_current.depthFunction = function;
        gl().glDepthFunc(function);
    }
}

void EGL_State::setDepthMask(bool enabled)
{
    if (sm_current.depthMask != enabled)
    {
        sm_current.depthMask = enabled;
        gl().glDepthMask(enabled ? GL_TRUE : GL_FALSE);
    }
}

void EGL_State::setFrontFace(GLenum mode)
{
    if (sm_current.frontFace != mode)
    {
        sm_current.frontFace = mode;
        gl().glFrontFace(mode);
    }
}

void EGL_State::setClearColor(const float rgba[4])
{
    float* const recorded = sm_current.clearColor;
    // Compared by value, unlike the matrices: -0.0 equals 0.0 here.
    if (recorded[0] != rgba[0] || recorded[1] != rgba[1] || recorded[2] != rgba[2] || recorded[3] != rgba[3])
    {
        std::memcpy(recorded, rgba, sizeof(sm_current.clearColor));
        gl().glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
}

void EGL_State::setLineWidth(float width)
{
    if (sm_current.lineWidth != width)
    {
        sm_current.lineWidth = width;
        gl().glLineWidth(width);
    }
}

// ---- Matrices

void EGL_State::setMatrixMode(GLenum mode)
{
    // GL hears of the mode only when loadMatrixf has a changed matrix to send, so switching back
    // and forth without a load costs nothing.
    sm_current.matrixMode = mode;
}

void EGL_State::loadMatrixf(const math::float4x4& matrix)
{
    math::float4x4& slot = sm_current.matrices[matrixSlot(sm_current)];
    // The slot holds the matrix as the engine wrote it, so the comparison comes before the
    // transpose. Being bitwise, it takes 0.0 and -0.0 as different, which costs at most an extra
    // load.
    if (std::memcmp(&slot, &matrix, sizeof(slot)) == 0)
    {
        return;
    }
    slot = matrix;
    // GL loads into the matrix of its current mode, so a pending mode has to go out first. For
    // GL_TEXTURE that is the active unit's matrix, the same unit matrixSlot used.
    if (sm_current.appliedMatrixMode != sm_current.matrixMode)
    {
        sm_current.appliedMatrixMode = sm_current.matrixMode;
        gl().glMatrixMode(sm_current.matrixMode);
    }
    // glLoadMatrixf reads its sixteen floats column after column, while the engine stores rows.
    const math::float4x4 columns = matrix.transpose();
    gl().glLoadMatrixf(&columns.m[0][0]);
}

// ---- Window boxes

void EGL_State::setViewport(int x, int y, int width, int height)
{
    const gr::Rect box(x, y, x + width, y + height);
    if (sm_current.viewport != box)
    {
        sm_current.viewport = box;
        gl().glViewport(x, y, width, height);
    }
}

void EGL_State::setScissor(int x, int y, int width, int height)
{
    if (sm_current.scissorBox == gr::Rect(x, y, x + width, y + height))
    {
        return;
    }
    // glScissor rejects negative sizes with GL_INVALID_VALUE. With x 10 and width -4 the box
    // compared above ends at 6, but the one recorded ends at 10 with width 0.
    const int sentWidth = width > 0 ? width : 0;
    const int sentHeight = height > 0 ? height : 0;
    sm_current.scissorBox = gr::Rect(x, y, x + sentWidth, y + sentHeight);
    gl().glScissor(x, y, sentWidth, sentHeight);
}

// ---- Client arrays and buffers

void EGL_State::setClientState(GLenum array, bool enabled)
{
    bool* const recorded = clientArrayFlag(sm_current, array);
    // An untracked array is ignored without a GL call.
    if (!recorded || *recorded == enabled)
    {
        return;
    }
    *recorded = enabled;
    if (enabled)
    {
        gl().glEnableClientState(array);
    }
    else
    {
        gl().glDisableClientState(array);
    }
}

void EGL_State::bindBuffer(GLenum target, GLuint name)
{
    GLuint* recorded = nullptr;
    if (target == GL_ARRAY_BUFFER)
    {
        recorded = &sm_current.arrayBuffer;
    }
    else if (target == GL_ELEMENT_ARRAY_BUFFER)
    {
        recorded = &sm_current.elementArrayBuffer;
    }
    if (recorded && *recorded != name)
    {
        *recorded = name;
        gl().glBindBuffer(target, name);
    }
}

// Deleting a bound buffer makes GL fall back to binding 0, and the record follows without sending
// anything.
void EGL_State::forgetBuffer(GLuint name)
{
    if (sm_current.arrayBuffer == name)
    {
        sm_current.arrayBuffer = 0;
    }
    if (sm_current.elementArrayBuffer == name)
    {
        sm_current.elementArrayBuffer = 0;
    }
}

void EGL_State::forgetTexture(GLuint name)
{
    // One name can be bound on several units, so the search does not stop at the first match.
    for (GLuint& bound : sm_current.boundTexture)
    {
        if (bound == name)
        {
            bound = 0;
        }
    }
}

void EGL_State::forgetContext()
{
    // Makes no GL call, so it needs no current context. The tables are emptied last because a
    // fresh EGL_State arrives with the known capabilities filled in.
    sm_defaults = EGL_State();
    sm_current = sm_defaults;
    sm_current.capabilities.destroy();
    sm_defaults.capabilities.destroy();
}

void EGL_State::startContext()
{
    sm_current = EGL_State();
    sm_defaults = sm_current;
    const gr::GLFunctions& f = gl();
    // Units past what the driver has would only raise errors.
    GLint driverUnits = TEXTURE_UNITS;
    f.glGetIntegerv(GL_MAX_TEXTURE_UNITS, &driverUnits);
    // A driver with 2 units gives 2; one with 16 is cut to the 8 the record has room for.
    const int units = driverUnits < TEXTURE_UNITS ? driverUnits : TEXTURE_UNITS;
    for (const GLenum key : KNOWN_CAPABILITIES)
    {
        // The unit keys need their unit active and are handled in the loop below; the client
        // arrays have their own calls further down.
        if (isSentAsCapability(key) && !isTextureUnitKey(key))
        {
            if (sm_current.capabilities[key])
            {
                f.glEnable(key);
            }
            else
            {
                f.glDisable(key);
            }
        }
    }
    // Counts down so that unit 0 is handled last and stays active for both server and client, as
    // the fresh record says. With 2 units the order is 1, then 0.
    for (int unit = units - 1; unit >= 0; --unit)
    {
        f.glActiveTexture(GL_TEXTURE0 + unit);
        f.glClientActiveTexture(GL_TEXTURE0 + unit);
        f.glDisable(GL_TEXTURE_2D);
        f.glBindTexture(GL_TEXTURE_2D, 0);
        f.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        f.glMatrixMode(GL_TEXTURE);
        f.glLoadIdentity();
    }
    f.glMatrixMode(GL_PROJECTION);
    f.glLoadIdentity();
    // Model-view comes last because the fresh record has it as appliedMatrixMode; ending on
    // another mode would send the next model-view load to the wrong matrix.
    f.glMatrixMode(GL_MODELVIEW);
    f.glLoadIdentity();
    f.glDisableClientState(GL_VERTEX_ARRAY);
    f.glDisableClientState(GL_NORMAL_ARRAY);
    f.glDisableClientState(GL_COLOR_ARRAY);
    f.glDisableClientState(GL_POINT_SIZE_ARRAY_OES);
    f.glBindBuffer(GL_ARRAY_BUFFER, 0);
    f.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // These values come from the record, while the bindings, matrices and client arrays above are
    // reset with fixed values. A changed default for one of those in the constructor needs the
    // same change here.
    f.glBlendFunc(sm_current.blendSource, sm_current.blendDestination);
    f.glFrontFace(sm_current.frontFace);
    const float* const clear = sm_current.clearColor;
    f.glClearColor(clear[0], clear[1], clear[2], clear[3]);
    f.glLineWidth(sm_current.lineWidth);
    f.glDepthMask(sm_current.depthMask ? GL_TRUE : GL_FALSE);
}
