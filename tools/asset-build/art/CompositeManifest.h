#pragma once

#include <string>
#include <vector>

namespace assetbuild
{

// The source of one composite sprite set, "art/{SET}.compo":
//   after SHEET...          the sheets that the set's group loads before it, which hold every part
//   composite NAME          opens a composite sprite
//   part SPRITE X Y         a part: a sprite of those sheets and the offset of its pivot from the
//                           composite's origin, in 1024X768 pixels
class CompositeManifest
{
public:
    struct Part
    {
        std::string sprite;
        double x = 0.0;
        double y = 0.0;
        std::string where;
    };

    struct Composite
    {
        std::string name;
        std::vector<Part> parts;
        std::string where;
    };

    // The set is named after the file without ".compo". A BuildError names the line of a mistake: a part
    // outside a composite, a composite without parts or named twice, no "after" line.
    static CompositeManifest parse(const std::string& path, const std::string& text);

    std::string name;
    std::string path;
    std::vector<std::string> after;
    std::vector<Composite> composites;
};

} // namespace assetbuild
