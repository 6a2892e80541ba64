#pragma once

// Scaling of 32-bit pixels (alpha in the top byte) for screenshots and thumbnails.
class ImageUtils
{
public:
    struct ImageScaling
    {
        enum Type
        {
            Bilinear = 1
        };
    };

    // Bilinear for that type; any other type leaves dst as it is.
    static void Scale(ImageScaling::Type type, unsigned* src, unsigned* dst, unsigned srcWidth,
                      unsigned srcHeight, unsigned dstWidth, unsigned dstHeight);
    // Each colour byte blended from the four source pixels around the target's place, truncated; the
    // alpha byte of every target pixel is 255. The steps are (side - 1) / target side, so the
    // neighbours stay inside the source.
    static void ScaleBilinear(unsigned* src, unsigned* dst, unsigned srcWidth, unsigned srcHeight,
                              unsigned dstWidth, unsigned dstHeight);
};
