#pragma once

#include "HostFixture.h"
#include "support/LevelServerProcess.h"
#include "support/Picture.h"
#include "support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace e2e
{

// The host against the stand-in level server, seeded with nine treehouse levels in name order: the first
// eight are its featured pack, the ninth is shared alone. The server colours the thumbnail of each after its
// name, so the nine are told apart on the screen.
class LevelServerHostFixture : public HostFixture
{
protected:
    static constexpr int SeededCount = 9;
    static constexpr int FeaturedCount = 8;

    void SetUp() override;

    // The player's progress written before the first run: the first chapter open and completed, which opens
    // the own levels too.
    bool writeProgress() const;
    // An own level "name" listed alone in "Sandbox": the first chapter's level of the name, with the title
    // and not yet tested.
    bool writeOwnLevel(const std::string& name, const std::string& chapterLevel,
                       const std::string& title) const;
    // Whether a file of the data folder holds a level of player "android" byte for byte as the server stores
    // it.
    bool holdsStoredLevel(const std::string& file, const std::string& uuid) const;
    // The script line that holds the lines after it until the featured pack is stored: the progress file
    // named after the pack's hash is the last the game writes of it.
    std::string afterFeaturedPack() const;
    // The link that gives the game one of the server's levels of player "android".
    std::string linkTo(const std::string& uuid) const;
    // The requests answered so far, one JSON line each.
    std::string requests() const;
    // The colour in the middle of a thumbnail that the data folder keeps for a level of its folder.
    test::Picture::Rgba thumbnailColour(const std::string& folder, const std::string& level) const;

    // The seeded levels' names in name order.
    std::vector<std::string> seeded;
    std::unique_ptr<test::LevelServerProcess> server;

private:
    test::TempDir m_seed;
};

// Tile k of a level browser at 1024 by 768: its centre, where it is pressed, and the middle of its thumbnail.
inline int tileX(int k)
{
    return 224 + 192 * (k % 4);
}
inline int tileY(int k)
{
    return 278 + 250 * (k / 4);
}
inline int thumbnailY(int k)
{
    return tileY(k) - 65;
}

// How far a drawn thumbnail may stray from its picture's colour in a channel.
constexpr int ColourTolerance = 24;
// Whether two colours differ by at most the tolerance in every channel.
bool near(const test::Picture::Rgba& a, const test::Picture::Rgba& b, int tolerance);

} // namespace e2e
