#pragma once

#include "engine/assets/game/RecordingContext.h"
#include "game/Anchor.h"
#include "support/AssetHost.h"
#include "support/require.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz
{

// What the 2D resource targets share: the input served as the resource file at File, every other asset
// (the images the file names) a 200 x 100 picture in a 256 x 128 texture, and a context whose images
// record their draws.
class ResourceFuzz
{
public:
    static constexpr const char* File = "fuzz/resource.dat";

    // Serves the input and empties the context's draw log.
    static gametest::RecordingContext& prepare(const uint8_t* data, size_t size);
    // Every pair of vertical and horizontal values.
    static const std::vector<game::Anchor>& everyAnchor();
    // Every draw of the log lies at finite coordinates.
    static void requireFiniteDraws(const gametest::RecordingContext& context);
};

inline gametest::RecordingContext& ResourceFuzz::prepare(const uint8_t* data, size_t size)
{
    static gametest::RecordingContext context;
    AssetHost& host = AssetHost::instance();
    host.setFallback("200 100");
    host.put(File, std::string(reinterpret_cast<const char*>(data), size));
    context.draws.clear();
    context.images.clear();
    return context;
}

inline const std::vector<game::Anchor>& ResourceFuzz::everyAnchor()
{
    static const std::vector<game::Anchor> anchors = []
    {
        std::vector<game::Anchor> all;
        for (int vertical = game::Anchor::TOP; vertical <= game::Anchor::VPIVOT; ++vertical)
        {
            for (int horizontal = game::Anchor::LEFT; horizontal <= game::Anchor::HPIVOT; ++horizontal)
            {
                all.push_back({static_cast<game::Anchor::Vertical>(vertical),
                               static_cast<game::Anchor::Horizontal>(horizontal)});
            }
        }
        return all;
    }();
    return anchors;
}

inline void ResourceFuzz::requireFiniteDraws(const gametest::RecordingContext& context)
{
    for (const gametest::Draw& draw : context.draws)
    {
        require(std::isfinite(draw.x) && std::isfinite(draw.y) && std::isfinite(draw.w) &&
                    std::isfinite(draw.h),
                "a draw lies at finite coordinates");
    }
}

} // namespace fuzz
