#pragma once

namespace gr
{

// The layout of the pixels of an image, a texture, a palette or the frame buffer, and the conversion of
// pixels between layouts, block-compressed sources included. A small value type: one type number that
// indexes a fixed table of names, sizes and channel masks.
class SurfaceFormat
{
public:
    enum SurfaceFormatType : int
    {
        SURFACE_UNKNOWN = 0,
        SURFACE_R8G8B8,
        SURFACE_B8G8R8,
        SURFACE_A8R8G8B8,
        SURFACE_X8R8G8B8,
        SURFACE_X8B8G8R8,
        SURFACE_A8B8G8R8,
        SURFACE_R5G6B5,
        SURFACE_R5G5B5,
        SURFACE_R6G6B6,
        SURFACE_P4,
        SURFACE_P8,
        SURFACE_L8,
        SURFACE_A8L8,
        SURFACE_A1R5G5B5,
        SURFACE_X4R4G4B4,
        SURFACE_A4R4G4B4,
        SURFACE_A4B4G4R4,
        SURFACE_R4G4B4A4,
        SURFACE_A1B5G5R5,
        SURFACE_R5G5B5A1,
        SURFACE_R3G3B2,
        SURFACE_R3G2B3,
        SURFACE_A8,
        SURFACE_A8R3G3B2,
        SURFACE_A8R3G2B3,
        SURFACE_DXT1,
        SURFACE_DXT3,
        SURFACE_DXT5,
        SURFACE_RGB_PVRTC_GL_2BPP,
        SURFACE_RGBA_PVRTC_GL_2BPP,
        SURFACE_RGB_PVRTC_GL_4BPP,
        SURFACE_RGBA_PVRTC_GL_4BPP,
        SURFACE_ETC1_RGB_4BPP,
        SURFACE_R16F,
        SURFACE_G16R16F,
        SURFACE_A16B16G16R16F,
        SURFACE_R32F,
        SURFACE_G32R32F,
        SURFACE_A32B32G32R32F,
        SURFACE_D32,
        SURFACE_D24,
        SURFACE_D16,
        SURFACE_D24S8,
        SURFACE_COUNT
    };

    SurfaceFormat() : m_type(SURFACE_UNKNOWN) {}
    // Type numbers come from files too: one outside the table is UNKNOWN.
    SurfaceFormat(SurfaceFormatType type);
    // The type whose table row has exactly these bits and masks, the highest such type number when several
    // rows match, UNKNOWN when none does.
    SurfaceFormat(int bitsPerPixel, unsigned int redMask, unsigned int greenMask, unsigned int blueMask,
                  unsigned int alphaMask);
    // The type of that exact name; "UNKNOWN" and any other name throw gr::GraphicsException.
    explicit SurfaceFormat(const char* name);

    SurfaceFormatType type() const { return m_type; }
    int bitsPerPixel() const;
    bool hasAlpha() const;
    // Channel 0 red, 1 green, 2 blue, 3 alpha; 0 for block-compressed types and other channel numbers.
    unsigned int getChannelMask(int channel) const;
    int getChannelBitCount(int channel) const;
    // 256 for P8, 16 for P4, 0 otherwise.
    int paletteEntries() const;
    const char* toString() const;
    // Bytes of a width x height surface: whole blocks for the block-compressed types.
    int getMemoryUsage(int width, int height) const;

    bool operator==(const SurfaceFormat& other) const { return m_type == other.m_type; }
    bool operator!=(const SurfaceFormat& other) const { return m_type != other.m_type; }

    // Converts count pixels of the source format into this format at dst. Paletted pixels are indices into
    // their palette, whose entries are in the palette format; direct-colour pixels pass UNKNOWN and null.
    // A block-compressed format on either side converts nothing unless both types are equal.
    void copyPixels(void* dst, const SurfaceFormat& dstPaletteFormat, const void* dstPalette,
                    const SurfaceFormat& srcFormat, const void* src, const SurfaceFormat& srcPaletteFormat,
                    const void* srcPalette, int count) const;
    // The same for a width x height block whose rows lie the pitches apart, in bytes; also expands DXT1,
    // DXT3, DXT5 and ETC1 sources.
    void copyPixels(void* dst, int dstPitch, const SurfaceFormat& dstPaletteFormat, const void* dstPalette,
                    const SurfaceFormat& srcFormat, const void* src, int srcPitch,
                    const SurfaceFormat& srcPaletteFormat, const void* srcPalette, int width,
                    int height) const;
    // The pixel at (x, y) of pixels in this format, as red, green, blue and alpha from 0 to 1.
    void getPixel(int x, int y, const void* pixels, int pitch, const SurfaceFormat& paletteFormat,
                  const void* palette, float* rgba) const;

private:
    SurfaceFormatType m_type;
};

} // namespace gr
