#pragma once

#include <cstdint>

namespace zq
{

// What a vertex element feeds in the fixed-function pipeline.
struct VertexElementUsage
{
    enum Enum : uint8_t
    {
        Position = 0,
        Normal = 1,
        TexCoord0 = 2,
        TexCoord1 = 3,
        Color = 4,
        // 5 and 6 have no meaning: elements of those usages are carried but not drawn.
        PointSize = 7,
    };
};

// How the values of a vertex element are stored.
struct VertexElementType
{
    enum Enum : uint8_t
    {
        // Values 0, 1 and 2 are all 4-byte values drawn as floats.
        Float = 0,
        Short = 3,
        Byte = 4,
    };
};

// One element of a vertex: its component count, storage and use.
struct VertexDeclElement
{
    uint16_t components;
    VertexElementType::Enum type;
    VertexElementUsage::Enum usage;
};

// The layout of one vertex: up to eight elements in the order they lie in memory.
class VertexDecl
{
public:
    static constexpr int MaxElements = 8;

    // No elements.
    VertexDecl();

    // Appends an element; false, with the declaration unchanged, once it holds eight.
    bool Add(uint16_t components, VertexElementType::Enum type, VertexElementUsage::Enum usage);

    int GetCount() const;
    const VertexDeclElement* begin() const;
    const VertexDeclElement* end() const;

private:
    VertexDeclElement elements[MaxElements];
    int count;
};

} // namespace zq
