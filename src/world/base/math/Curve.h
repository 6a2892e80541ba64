#pragma once

namespace zq
{

struct CurvePoint
{
    float time;
    float value;
};

// A piecewise-linear curve over points sorted by time; it does not own them.
struct Curve
{
    const CurvePoint* points;
    int count;

    Curve(const CurvePoint* points, int count);
    float GetValueAt(float x) const;
};

} // namespace zq
