/*
 * Keeps a colour table in one byte array and converts entries between its fixed A8R8G8B8 layout
 * and the caller's format through SurfaceFormat::copyPixels.
 */
#include "gr/EGL_Palette.h"

namespace gr
{

namespace
{

const int ENTRY_BYTES = 4;

} // namespace

EGL_Palette::EGL_Palette(int entries) : m_entries(entries)
{
    m_data.resize(entries * ENTRY_BYTES);
}

EGL_Palette::~EGL_Palette() = default;

void EGL_Palette::setEntries(int first, const void* src, const SurfaceFormat& srcFormat, int count)
{
    const SurfaceFormat none;
    // Entry 3 starts at byte 3 * 4 = 12; first + count must stay within the entries, as nothing
    // here checks the range.
    format().copyPixels(m_data.data() + first * ENTRY_BYTES, none, nullptr, srcFormat, src, none, nullptr,
                        count);
}

void EGL_Palette::getEntries(int first, void* dst, const SurfaceFormat& dstFormat, int count)
{
    const SurfaceFormat none;
    dstFormat.copyPixels(dst, none, nullptr, format(), m_data.data() + first * ENTRY_BYTES, none, nullptr,
                         count);
}

int EGL_Palette::entries() const
{
    return m_entries;
}

SurfaceFormat EGL_Palette::format() const
{
    return SurfaceFormat::SURFACE_A8R8G8B8;
}

} // namespace gr
