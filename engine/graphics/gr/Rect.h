#pragma once

namespace gr
{

// Integer rectangle of viewports, clip rectangles and the 2D state. Right and bottom are exclusive
// edges; the rectangle is never normalised, so operations may give right < left or bottom < top.
class Rect
{
public:
    Rect() : m_left(0), m_top(0), m_right(0), m_bottom(0) {}
    Rect(int width, int height) : m_left(0), m_top(0), m_right(width), m_bottom(height) {}
    Rect(int left, int top, int right, int bottom)
        : m_left(left), m_top(top), m_right(right), m_bottom(bottom)
    {
    }

    int left() const { return m_left; }
    int top() const { return m_top; }
    int right() const { return m_right; }
    int bottom() const { return m_bottom; }
    int width() const { return m_right - m_left; }
    int height() const { return m_bottom - m_top; }

    void setLeft(int left) { m_left = left; }
    void setTop(int top) { m_top = top; }
    void setRight(int right) { m_right = right; }
    void setBottom(int bottom) { m_bottom = bottom; }

    bool operator==(const Rect& other) const;
    bool operator!=(const Rect& other) const { return !(*this == other); }

    // Intersection; disjoint rectangles give an inverted result rather than an empty one.
    Rect operator&(const Rect& other) const;
    Rect& operator&=(const Rect& other);
    // Union; an empty rectangle is not skipped, so (0, 0, 0, 0) stretches the result to the origin.
    Rect operator|(const Rect& other) const;
    Rect& operator|=(const Rect& other);

    // This rectangle with each edge that the other one crosses moved onto the other's facing edge.
    Rect difference(const Rect& other) const;
    // Edges that only touch do not overlap.
    bool isOverlapping(const Rect& other) const;

private:
    int m_left;
    int m_top;
    int m_right;
    int m_bottom;
};

} // namespace gr
