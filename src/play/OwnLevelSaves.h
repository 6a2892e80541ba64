#pragma once

namespace zq
{

// How often the level-play controller asked to save the own level with its thumbnail and the author's
// solution. Own levels are not written yet, so the requests are only counted.
struct OwnLevelSaves
{
    static int levelAndThumbRequests;
    static int solutionRequests;

    static void Reset();
};

} // namespace zq
