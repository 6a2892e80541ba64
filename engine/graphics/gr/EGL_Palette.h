#pragma once

#include "gr/Palette.h"
#include "lang/Array.h"

namespace gr
{

// The OpenGL ES 1.1 context's colour table: entries of four bytes in A8R8G8B8, converted on the way in
// and out. Nothing in the texture path reads it.
class EGL_Palette : public Palette
{
public:
    explicit EGL_Palette(int entries);
    ~EGL_Palette() override;

    void setEntries(int first, const void* src, const SurfaceFormat& srcFormat, int count) override;
    // Writes the entries from the start of dst.
    void getEntries(int first, void* dst, const SurfaceFormat& dstFormat, int count) override;
    int entries() const override;
    SurfaceFormat format() const;
    const unsigned char* data() const { return m_data.data(); }

private:
    lang::Array<unsigned char> m_data;
    int m_entries;
};

} // namespace gr
