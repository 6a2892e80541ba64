/*
 * Derives byte sizes and offsets by walking the elements in order and summing their sizes, which
 * takes them as packed without padding.
 */
#include "play/render/VertexDeclUtils.h"

namespace zq
{

int VertexDeclUtils::GetElementSizeInBytes(const VertexDeclElement& element)
{
    const int typeSize = element.type == VertexElementType::Short  ? 2
                         : element.type == VertexElementType::Byte ? 1
                                                                   : 4;
    return element.components * typeSize;
}

int VertexDeclUtils::GetSizeInBytes(const VertexDecl& decl)
{
    int size = 0;
    for (const VertexDeclElement& element : decl)
    {
        size += GetElementSizeInBytes(element);
    }
    return size;
}

int VertexDeclUtils::GetOffset(const VertexDecl& decl, VertexElementUsage::Enum usage)
{
    int offset = 0;
    for (const VertexDeclElement& element : decl)
    {
        // With Position as three floats, Color as four bytes and TexCoord0 as two shorts, the
        // offsets are 0, 12 and 16 and the stride is 20.
        if (element.usage == usage)
        {
            return offset;
        }
        offset += GetElementSizeInBytes(element);
    }
    return -1;
}

bool VertexDeclUtils::IsPresent(const VertexDecl& decl, VertexElementUsage::Enum usage)
{
    // The first element lies at offset 0, so zero counts as present.
    return GetOffset(decl, usage) >= 0;
}

} // namespace zq
