/*
 * Turns a GL frame or a decoded image file into one tightly packed RGBA buffer and measures it.
 * The factories fill the size and the buffer together, at() turns a coordinate into an offset, and
 * the box, count and brightness scans read their pixels through it. An empty picture is 0 by 0, so
 * the box and count scans find nothing in it.
 */
#include "Picture.h"

#include "gr/SurfaceFormat.h"
#include "img/ImageReader.h"
#include "io/ByteArrayInputStream.h"
#include "lang/Throwable.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace test
{

Picture Picture::fromFrame(int width, int height)
{
    Picture picture;
    picture.m_width = width;
    picture.m_height = height;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<size_t>(height));
    // Rows must lie without gaps: with an alignment of 8, a frame 3 pixels wide would take 16
    // bytes a row instead of 12 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    picture.m_rgba.resize(bottomUp.size());
    // GL delivers the bottom row first. With a height of 3, row 0 is copied from row 2.
    for (int y = 0; y < height; ++y)
    {
        std::memcpy(&picture.m_rgba[row * static_cast<size_t>(y)],
                    &bottomUp[row * static_cast<size_t>(height - 1 - y)], row);
    }
    return picture;
}

Picture Picture::fromPng(const std::string& path)
{
    return fromFile(path, io::FILEFORMAT_PNG);
}

Picture Picture::fromJpeg(const std::string& path)
{
    return fromFile(path, io::FILEFORMAT_JPG);
}

Picture Picture::fromFile(const std::string& path, int format)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Picture picture;
    try
    {
        io::ByteArrayInputStream stream(bytes.data(), static_cast<int>(bytes.size()));
        img::ImageReader reader(&stream, static_cast<io::FileFormat>(format));
        const gr::SurfaceFormat rgba(gr::SurfaceFormat::SURFACE_A8B8G8R8);
        std::vector<std::uint8_t> pixels(
            static_cast<size_t>(rgba.getMemoryUsage(reader.surfaceWidth(), reader.surfaceHeight())));
        reader.readSurface(pixels.data(), rgba.getMemoryUsage(reader.surfaceWidth(), 1),
                           reader.surfaceWidth(), reader.surfaceHeight(), rgba, nullptr, gr::SurfaceFormat());
        // Set only after decoding has succeeded, so a throw leaves the picture empty rather than
        // half filled.
        picture.m_width = reader.surfaceWidth();
        picture.m_height = reader.surfaceHeight();
        picture.m_rgba = pixels;
    }
    catch (const lang::Throwable&)
    {
    }
    return picture;
}

Picture::Rgba Picture::at(int x, int y) const
{
    // The caller keeps x and y inside the picture. In one 10 pixels wide, (3, 2) is pixel 23 and
    // starts at byte 92.
    const size_t offset =
        (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4;
    return Rgba{m_rgba[offset], m_rgba[offset + 1], m_rgba[offset + 2], m_rgba[offset + 3]};
}

template <class Match> Picture::Box Picture::boxWhere(Match match) const
{
    // The limits start crossed, so the first match sets all four, and right stays -1 without one.
    // Matches at (2, 1) and (4, 1) give left 2, top 1, width 3, height 1.
    int left = m_width;
    int top = m_height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < m_height; ++y)
    {
        for (int x = 0; x < m_width; ++x)
        {
            if (match(at(x, y)))
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? Box() : Box{left, top, right - left + 1, bottom - top + 1};
}

Picture::Box Picture::boxOf(const Rgba& colour) const
{
    return boxWhere([&](const Rgba& pixel) { return pixel == colour; });
}

Picture::Box Picture::drawn() const
{
    return boxWhere([](const Rgba& pixel) { return pixel != Rgba{0, 0, 0, 0}; });
}

int Picture::count(const Rgba& colour) const
{
    int matches = 0;
    for (int y = 0; y < m_height; ++y)
    {
        for (int x = 0; x < m_width; ++x)
        {
            matches += at(x, y) == colour ? 1 : 0;
        }
    }
    return matches;
}

double Picture::brightness(const Box& box, int step) const
{
    // Alpha is left out: a pixel (30, 60, 90) adds 180 over 3 channels, a mean of 60. The box must
    // lie inside the picture and step must be positive, or the loops would not advance. An empty
    // box gives 0.
    double sum = 0.0;
    int channels = 0;
    for (int y = box.top; y < box.top + box.height; y += step)
    {
        for (int x = box.left; x < box.left + box.width; x += step)
        {
            const Rgba pixel = at(x, y);
            sum += pixel[0] + pixel[1] + pixel[2];
            channels += 3;
        }
    }
    return channels > 0 ? sum / channels : 0.0;
}

} // namespace test
