#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace test
{

// The pixels of a frame or a picture file as 8-bit RGBA, top row first, for checking where things were
// drawn.
class Picture
{
public:
    using Rgba = std::array<std::uint8_t, 4>;

    // A box of pixels: left and top included, width and height 0 when nothing matched.
    struct Box
    {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Box& other) const
        {
            return left == other.left && top == other.top && width == other.width && height == other.height;
        }
    };

    // The current GL frame of the given size.
    static Picture fromFrame(int width, int height);
    // A PNG file, through the engine's reader; an empty picture when it cannot be read.
    static Picture fromPng(const std::string& path);
    // A JPEG file alike.
    static Picture fromJpeg(const std::string& path);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rgba at(int x, int y) const;
    // The smallest box holding every pixel of exactly this colour.
    Box boxOf(const Rgba& colour) const;
    // The smallest box holding every pixel that is not transparent black.
    Box drawn() const;
    // How many pixels have exactly this colour.
    int count(const Rgba& colour) const;
    // The mean of the red, green and blue channels over the box, sampled every step pixels each way.
    double brightness(const Box& box, int step) const;

private:
    // A picture file of an io::FileFormat.
    static Picture fromFile(const std::string& path, int format);
    template <class Match> Box boxWhere(Match match) const;

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_rgba;
};

} // namespace test
