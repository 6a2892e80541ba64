/*
 * Resizes 32-bit pictures by mapping each target pixel back to a fractional place in the source
 * and mixing the four pixels around it. The whole part of that place picks the pixels, the
 * fraction sets their weights.
 */
#include "play/ImageUtils.h"

namespace
{

// Mixes one byte of the four pixels, selected by shift, and returns it at the same position. The
// weights add up to 1: with fx 0.5 and fy 0, bytes 100 in a and 201 in b give 150.5, cut to 150.
unsigned Blend(unsigned a, unsigned b, unsigned c, unsigned d, int shift, float fx, float fy)
{
    const float value = static_cast<float>((a >> shift) & 0xFFu) * (1.0f - fx) * (1.0f - fy) +
                        static_cast<float>((b >> shift) & 0xFFu) * fx * (1.0f - fy) +
                        static_cast<float>((c >> shift) & 0xFFu) * (1.0f - fx) * fy +
                        static_cast<float>((d >> shift) & 0xFFu) * fx * fy;
    return (static_cast<unsigned>(value) & 0xFFu) << shift;
}

} // namespace

void ImageUtils::Scale(ImageScaling::Type type, unsigned* src, unsigned* dst, unsigned srcWidth,
                       unsigned srcHeight, unsigned dstWidth, unsigned dstHeight)
{
    if (type == ImageScaling::Bilinear)
    {
        ScaleBilinear(src, dst, srcWidth, srcHeight, dstWidth, dstHeight);
    }
}

void ImageUtils::ScaleBilinear(unsigned* src, unsigned* dst, unsigned srcWidth, unsigned srcHeight,
                               unsigned dstWidth, unsigned dstHeight)
{
    // Leaves before a zero side could divide the steps or make the unsigned side - 1 wrap round.
    if (srcWidth == 0 || srcHeight == 0 || dstWidth == 0 || dstHeight == 0)
    {
        return;
    }
    // A source 5 wide and a target 8 wide give a step of 0.5; the last column, 7, lands on 3.5 and
    // mixes columns 3 and 4 equally.
    const float rx = static_cast<float>(srcWidth - 1) / static_cast<float>(dstWidth);
    const float ry = static_cast<float>(srcHeight - 1) / static_cast<float>(dstHeight);
    for (unsigned i = 0; i < dstHeight; ++i)
    {
        const float sy = ry * static_cast<float>(i);
        const unsigned y = static_cast<unsigned>(sy);
        const float fy = sy - static_cast<float>(y);
        // A one-pixel-high source has no row below; its weight is 0 there.
        const unsigned below = y + 1 < srcHeight ? y + 1 : y;
        for (unsigned j = 0; j < dstWidth; ++j)
        {
            const float sx = rx * static_cast<float>(j);
            const unsigned x = static_cast<unsigned>(sx);
            const float fx = sx - static_cast<float>(x);
            const unsigned right = x + 1 < srcWidth ? x + 1 : x;
            const unsigned a = src[y * srcWidth + x];
            const unsigned b = src[y * srcWidth + right];
            const unsigned c = src[below * srcWidth + x];
            const unsigned d = src[below * srcWidth + right];
            dst[i * dstWidth + j] = 0xFF000000u | Blend(a, b, c, d, 16, fx, fy) |
                                    Blend(a, b, c, d, 8, fx, fy) | Blend(a, b, c, d, 0, fx, fy);
        }
    }
}
