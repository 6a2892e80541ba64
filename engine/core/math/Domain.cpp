/*
 * Stores a shape as a type and up to nine floats, and draws random values from it through
 * RandomUtil. The setters and the draws share one layout per type, points first and radii last, so
 * a change to one side must be made on the other. A domain can also be filled by setType and
 * setParameter, which write the same array by position. The draws for three, two and one
 * dimensions build on each other, so any type can be asked for any of them.
 */
#include "math/Domain.h"

#include "math/RandomUtil.h"

#include <cstring>

namespace math
{

namespace
{

struct TypeInfo
{
    const char* name;
    int parameterCount;
};

// Indexed by the type value; the names are the vocabulary of the particle description files.
const TypeInfo TYPES[Domain::DOMAINTYPE_COUNT] = {
    {"NONE", 0},         {"CONSTANT", 1},    {"RANGE", 2},     {"POINT", 3},   {"SPHERE", 5},
    {"LINE", 6},         {"BOX", 6},         {"CYLINDER", 8},  {"DISK", 8},    {"RECTANGLE", 9},
    {"TRIANGLE", 9},     {"POINT_2D", 2},    {"CIRCLE_2D", 4}, {"LINE_2D", 4}, {"BOX_2D", 4},
    {"RECTANGLE_2D", 6}, {"TRIANGLE_2D", 6},
};

bool isType(int type)
{
    return type >= 0 && type < Domain::DOMAINTYPE_COUNT;
}

bool isParameterIndex(int index)
{
    return index >= 0 && index < Domain::MAX_PARAMETERS;
}

} // namespace

Domain::Domain() : m_parameters{}, m_type(NONE) {}

// Leaves the parameters alone, so values set for an earlier type are read under the new type's
// layout until they are overwritten.
void Domain::setType(DomainType type)
{
    m_type = isType(type) ? type : NONE;
}

void Domain::setParameter(int index, float value)
{
    if (isParameterIndex(index))
    {
        m_parameters[index] = value;
    }
}

float Domain::getParameter(int index) const
{
    return isParameterIndex(index) ? m_parameters[index] : 0.f;
}

int Domain::getParameterCount(DomainType type)
{
    return isType(type) ? TYPES[type].parameterCount : 0;
}

// The index needs no check: the constructor, setType and assign are the only writers of the type,
// and each stores one that has a table row.
const char* Domain::toString() const
{
    return TYPES[m_type].name;
}

Domain::DomainType Domain::toDomainType(const char* name)
{
    // A null name ends the loop before the first comparison and gives the same result as an
    // unknown one.
    for (int i = 0; name && i < DOMAINTYPE_COUNT; ++i)
    {
        if (strcmp(name, TYPES[i].name) == 0)
        {
            return static_cast<DomainType>(i);
        }
    }
    return DOMAINTYPE_COUNT;
}

// Draws

float3 Domain::getRandomFloat3() const
{
    const float* p = m_parameters;
    // This switch and the one in getRandomFloat2 hand types to each other: flat shapes go there,
    // solid ones come here. A type must be drawn directly in at least one of them, or the two
    // would call each other without end.
    switch (m_type)
    {
    case CONSTANT:
        return float3(p[0], 0.f, 0.f);
    case RANGE:
        return float3(RandomUtil::getRandom(p[0], p[1]), 0.f, 0.f);
    case POINT:
        return parameters3(0);
    case SPHERE:
        // The sphere is drawn as an offset and moved to its center, while the other shapes pass
        // their position into the helper.
        return parameters3(0) + RandomUtil::getPointInSphere(p[3], p[4]);
    case LINE:
        return RandomUtil::getPointOnLine(parameters3(0), parameters3(3));
    case BOX:
        return RandomUtil::getPointInBox(parameters3(0), parameters3(3));
    case CYLINDER:
        return RandomUtil::getPointInCylinder(parameters3(0), parameters3(3), p[6], p[7]);
    case DISK:
        return RandomUtil::getPointOnDisk(parameters3(0), parameters3(3), p[6], p[7]);
    case RECTANGLE:
        return RandomUtil::getPointOnRectangle(parameters3(0), parameters3(3), parameters3(6));
    case TRIANGLE:
        return RandomUtil::getPointOnTriangle(parameters3(0), parameters3(3), parameters3(6));
    case POINT_2D:
    case CIRCLE_2D:
    case LINE_2D:
    case BOX_2D:
    case RECTANGLE_2D:
    case TRIANGLE_2D:
        // Flat shapes lie in the plane where the third coordinate is 0.
        return float3(getRandomFloat2(), 0.f);
    default:
        return float3();
    }
}

float2 Domain::getRandomFloat2() const
{
    const float* p = m_parameters;
    switch (m_type)
    {
    case CONSTANT:
        return float2(p[0], 0.f);
    case RANGE:
        return float2(RandomUtil::getRandom(p[0], p[1]), 0.f);
    case POINT:
    case SPHERE:
    case LINE:
    case BOX:
    case CYLINDER:
    case DISK:
    case RECTANGLE:
    case TRIANGLE:
        // Draws the full point and then flattens it, so the results are a projection of the solid
        // shape and not evenly spread over its outline.
        return getRandomFloat3().xy();
    case POINT_2D:
        return parameters2(0);
    case CIRCLE_2D:
        return RandomUtil::getPointOnDisk(parameters2(0), p[2], p[3]);
    case LINE_2D:
        return RandomUtil::getPointOnLine(parameters2(0), parameters2(2));
    case BOX_2D:
        return RandomUtil::getPointInBox(parameters2(0), parameters2(2));
    case RECTANGLE_2D:
        return RandomUtil::getPointOnRectangle(parameters2(0), parameters2(2), parameters2(4));
    case TRIANGLE_2D:
        return RandomUtil::getPointOnTriangle(parameters2(0), parameters2(2), parameters2(4));
    default:
        return float2();
    }
}

float Domain::getRandomFloat() const
{
    // For a shape this still draws a whole point and keeps its first coordinate; a constant or a
    // range gives its plain value.
    return getRandomFloat2().x;
}

// Setters

void Domain::setConstant(float value)
{
    assign(CONSTANT, {value});
}

void Domain::setRange(float a, float b)
{
    assign(RANGE, {a, b});
}

void Domain::setPoint(const float3& point)
{
    assign(POINT, {point.x, point.y, point.z});
}

void Domain::setSphere(const float3& center, float innerRadius, float outerRadius)
{
    assign(SPHERE, {center.x, center.y, center.z, innerRadius, outerRadius});
}

void Domain::setLine(const float3& a, const float3& b)
{
    assign(LINE, {a.x, a.y, a.z, b.x, b.y, b.z});
}

void Domain::setBox(const float3& minCorner, const float3& maxCorner)
{
    assign(BOX, {minCorner.x, minCorner.y, minCorner.z, maxCorner.x, maxCorner.y, maxCorner.z});
}

void Domain::setCylinder(const float3& a, const float3& b, float innerRadius, float outerRadius)
{
    assign(CYLINDER, {a.x, a.y, a.z, b.x, b.y, b.z, innerRadius, outerRadius});
}

void Domain::setDisk(const float3& center, const float3& normal, float innerRadius, float outerRadius)
{
    assign(DISK, {center.x, center.y, center.z, normal.x, normal.y, normal.z, innerRadius, outerRadius});
}

void Domain::setRectangle(const float3& origin, const float3& u, const float3& v)
{
    assign(RECTANGLE, {origin.x, origin.y, origin.z, u.x, u.y, u.z, v.x, v.y, v.z});
}

void Domain::setTriangle(const float3& a, const float3& b, const float3& c)
{
    // The draw expects edges, as for a rectangle. Corners (1,0,0), (3,0,0) and (1,2,0) are stored
    // as (1,0,0), (2,0,0) and (0,2,0). Values written through setParameter are not converted and
    // must already be edges.
    const float3 e1 = b - a;
    const float3 e2 = c - a;
    assign(TRIANGLE, {a.x, a.y, a.z, e1.x, e1.y, e1.z, e2.x, e2.y, e2.z});
}

void Domain::setPoint2D(const float2& point)
{
    assign(POINT_2D, {point.x, point.y});
}

void Domain::setCircle2D(const float2& center, float innerRadius, float outerRadius)
{
    assign(CIRCLE_2D, {center.x, center.y, innerRadius, outerRadius});
}

void Domain::setLine2D(const float2& a, const float2& b)
{
    assign(LINE_2D, {a.x, a.y, b.x, b.y});
}

void Domain::setBox2D(const float2& minCorner, const float2& maxCorner)
{
    assign(BOX_2D, {minCorner.x, minCorner.y, maxCorner.x, maxCorner.y});
}

void Domain::setRectangle2D(const float2& origin, const float2& u, const float2& v)
{
    assign(RECTANGLE_2D, {origin.x, origin.y, u.x, u.y, v.x, v.y});
}

void Domain::setTriangle2D(const float2& a, const float2& b, const float2& c)
{
    // Same conversion as in setTriangle, with the edges at parameters 2 and 4, where
    // getRandomFloat2 reads them.
    const float2 e1 = b - a;
    const float2 e2 = c - a;
    assign(TRIANGLE_2D, {a.x, a.y, e1.x, e1.y, e2.x, e2.y});
}

// Parameter groups

void Domain::assign(DomainType type, std::initializer_list<float> parameters)
{
    m_type = type;
    int i = 0;
    for (const float p : parameters)
    {
        // Nothing checks the length here: a list may hold at most MAX_PARAMETERS values, which the
        // rectangle and the triangle use up.
        m_parameters[i++] = p;
    }
}

float3 Domain::parameters3(int index) const
{
    // Reads three neighbouring parameters unchecked, so the index may be at most 6; the draws use
    // 0, 3 and 6.
    return float3(m_parameters[index], m_parameters[index + 1], m_parameters[index + 2]);
}

float2 Domain::parameters2(int index) const
{
    // Flat shapes pack their points in pairs, which start at 0, 2 and 4.
    return float2(m_parameters[index], m_parameters[index + 1]);
}

} // namespace math
