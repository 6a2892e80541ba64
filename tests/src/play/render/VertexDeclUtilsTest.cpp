/*
 * Checks how the byte offsets and the total size of a vertex are derived from the declared
 * elements, and that a full declaration refuses more. Elements are laid out without gaps in the
 * order they were added, so an offset is the sum of the sizes before it.
 */
#include "play/render/VertexDeclUtils.h"

#include <gtest/gtest.h>

namespace zq
{
namespace
{

TEST(VertexDeclUtils, OffsetsAndStrideFollowTheElementsInOrder)
{
    VertexDecl decl;
    decl.Add(3, VertexElementType::Float, VertexElementUsage::Position);
    decl.Add(4, VertexElementType::Byte, VertexElementUsage::Color);
    decl.Add(2, VertexElementType::Short, VertexElementUsage::TexCoord0);
    // The raw type values 2 and 1 both take four bytes per component, giving 4 bytes here and 8
    // for the next element.
    decl.Add(1, static_cast<VertexElementType::Enum>(2), VertexElementUsage::PointSize);
    // Colour is declared twice, at 12 and at 24. The lookup returns the first, 12.
    decl.Add(2, static_cast<VertexElementType::Enum>(1), VertexElementUsage::Color);
    EXPECT_EQ(VertexDeclUtils::GetSizeInBytes(decl), 12 + 4 + 4 + 4 + 8);
    struct Case
    {
        VertexElementUsage::Enum usage;
        int offset;
    };
    const Case cases[] = {
        {VertexElementUsage::Position, 0},
        {VertexElementUsage::Color, 12},
        {VertexElementUsage::TexCoord0, 16},
        {VertexElementUsage::PointSize, 20},
        {VertexElementUsage::Normal, -1},
        {VertexElementUsage::TexCoord1, -1},
        {static_cast<VertexElementUsage::Enum>(5), -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(VertexDeclUtils::GetOffset(decl, c.usage), c.offset) << static_cast<int>(c.usage);
        // Offset zero is a valid place, so presence means not negative instead of not zero.
        EXPECT_EQ(VertexDeclUtils::IsPresent(decl, c.usage), c.offset >= 0) << static_cast<int>(c.usage);
    }
}

TEST(VertexDeclUtils, AnEmptyDeclarationHasNoSizeAndNoUsage)
{
    const VertexDecl decl;
    EXPECT_EQ(VertexDeclUtils::GetSizeInBytes(decl), 0);
    // The result is -1 and not zero, which would mean an element at the start of the vertex.
    EXPECT_EQ(VertexDeclUtils::GetOffset(decl, VertexElementUsage::Position), -1);
    EXPECT_FALSE(VertexDeclUtils::IsPresent(decl, VertexElementUsage::Position));
}

TEST(VertexDecl, RefusesANinthElement)
{
    VertexDecl decl;
    for (int i = 0; i < VertexDecl::MaxElements; ++i)
    {
        EXPECT_TRUE(decl.Add(1, VertexElementType::Float, VertexElementUsage::Normal)) << i;
    }
    // The refused element must leave the declaration as it was: the size stays at 8 * 4 = 32 and
    // its usage is not found.
    EXPECT_FALSE(decl.Add(4, VertexElementType::Float, VertexElementUsage::Position));
    EXPECT_EQ(decl.GetCount(), VertexDecl::MaxElements);
    EXPECT_EQ(VertexDeclUtils::GetSizeInBytes(decl), 32);
    EXPECT_FALSE(VertexDeclUtils::IsPresent(decl, VertexElementUsage::Position));
}

} // namespace
} // namespace zq
