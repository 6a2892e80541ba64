#pragma once

#include "math/float2.h"
#include "math/float3.h"

#include <initializer_list>

namespace math
{

// A set of values to draw random numbers or points from: a constant, a range or a 2D or 3D shape. The
// particle descriptions name each domain by its type name followed by its parameters.
class Domain
{
public:
    enum DomainType : int
    {
        NONE = 0,
        CONSTANT = 1,
        RANGE = 2,
        POINT = 3,
        SPHERE = 4,
        LINE = 5,
        BOX = 6,
        CYLINDER = 7,
        DISK = 8,
        RECTANGLE = 9,
        TRIANGLE = 10,
        POINT_2D = 11,
        CIRCLE_2D = 12,
        LINE_2D = 13,
        BOX_2D = 14,
        RECTANGLE_2D = 15,
        TRIANGLE_2D = 16,
        // Not a type: the number of types, which toDomainType gives for an unknown name.
        DOMAINTYPE_COUNT = 17
    };

    static const int MAX_PARAMETERS = 9;

    // NONE with every parameter 0.
    Domain();

    DomainType type() const { return m_type; }
    // A value outside the seventeen types makes the domain NONE, so a domain always has a known type.
    void setType(DomainType type);
    // Indices outside 0 to 8 are ignored on writing and read as 0.
    void setParameter(int index, float value);
    float getParameter(int index) const;

    // 0 for a value that is not a type.
    static int getParameterCount(DomainType type);
    const char* toString() const;
    // Exact, case-sensitive match of the type names; DOMAINTYPE_COUNT when none matches.
    static DomainType toDomainType(const char* name);

    float3 getRandomFloat3() const;
    // A 3D shape takes the same draws as for getRandomFloat3 and keeps x and y.
    float2 getRandomFloat2() const;
    float getRandomFloat() const;

    // Each setter sets the type and the parameters it names; the other parameters stay as they were.
    void setConstant(float value);
    void setRange(float a, float b);
    void setPoint(const float3& point);
    void setSphere(const float3& center, float innerRadius, float outerRadius);
    void setLine(const float3& a, const float3& b);
    void setBox(const float3& minCorner, const float3& maxCorner);
    void setCylinder(const float3& a, const float3& b, float innerRadius, float outerRadius);
    void setDisk(const float3& center, const float3& normal, float innerRadius, float outerRadius);
    // u and v are the edge vectors from the origin corner.
    void setRectangle(const float3& origin, const float3& u, const float3& v);
    // Stored as the vertex a and the edges b - a and c - a.
    void setTriangle(const float3& a, const float3& b, const float3& c);
    void setPoint2D(const float2& point);
    void setCircle2D(const float2& center, float innerRadius, float outerRadius);
    void setLine2D(const float2& a, const float2& b);
    void setBox2D(const float2& minCorner, const float2& maxCorner);
    void setRectangle2D(const float2& origin, const float2& u, const float2& v);
    void setTriangle2D(const float2& a, const float2& b, const float2& c);

private:
    float3 parameters3(int index) const;
    float2 parameters2(int index) const;
    // Sets the type and its leading parameters.
    void assign(DomainType type, std::initializer_list<float> parameters);

    float m_parameters[MAX_PARAMETERS];
    DomainType m_type;
};

} // namespace math
