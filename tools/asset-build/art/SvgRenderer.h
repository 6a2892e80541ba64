#pragma once

#include "asset-build/BuildCache.h"

#include <string>
#include <vector>

namespace assetbuild
{

// Renders SVG files to pixels with librsvg's rsvg-convert, run without a shell, several at a time.
// Every picture is kept in the build cache under the digest of the SVG's bytes and the size asked for,
// so a build that finds its pictures there renders nothing; an SVG therefore draws from its own bytes
// only (no linked files or images).
class SvgRenderer
{
public:
    struct Job
    {
        std::string svg;
        int width;
        int height;
    };

    struct Picture
    {
        int width = 0;
        int height = 0;
        // Premultiplied R, G, B, A, rows top first: the 2D batcher blends one / one minus source alpha.
        std::vector<unsigned char> rgba;

        // Copies the picture into a page of pageWidth pixels a row, its top left corner at (x, y).
        void copyInto(std::vector<unsigned char>& page, int pageWidth, int x, int y) const;
    };

    // program is rsvg-convert's path, or its name to be looked up in PATH.
    SvgRenderer(std::string program, BuildCache cache);

    // The pictures of the jobs, in their order, each exactly the size asked for. An SVG that cannot be
    // read or rendered is a BuildError naming it.
    std::vector<Picture> render(const std::vector<Job>& jobs) const;
    // The cache key of the job's picture, which digests everything the picture is drawn from; an SVG that
    // cannot be read is a BuildError naming it.
    static std::string keyOf(const Job& job);

    // The width and height that an SVG's root element gives, in pixels: whole numbers, optionally with
    // "px". A BuildError naming the path otherwise.
    static void size(const std::string& path, const std::string& text, int& width, int& height);

private:
    std::string m_program;
    BuildCache m_cache;
};

} // namespace assetbuild
