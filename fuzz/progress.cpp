// The reader of a profile's binary progress file: the input is the file's plain bytes (tag, version and
// the progress record), stored enciphered as "GameProgress.bin" of profile 0. A file that loads gives a
// record on which the star, unlock and reward rules keep their bounds, and saving it writes a file that
// loads back as the same record.

#include "support/DataDirectory.h"
#include "support/FuzzInput.h"
#include "support/FuzzTarget.h"
#include "support/require.h"
#include "world/progress/AppConfig.h"
#include "world/progress/GameProgress.h"
#include "world/progress/GameProgressUtils.h"
#include "world/progress/Rewards.h"
#include "world/progress/SerializationUtils.h"

#include <cstring>
#include <string>

namespace
{

bool SameRecord(const zq::GameProgress& a, const zq::GameProgress& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void RequireSavedAsIs(const zq::GameProgress& progress)
{
    fuzz::require(zq::SerializationUtils::Save(progress, zq::AppConfig::GameProgressFile, 0),
                  "a record saves");
    zq::GameProgress again;
    fuzz::require(zq::SerializationUtils::Load(again, zq::AppConfig::GameProgressFile, 0),
                  "a saved record loads");
    fuzz::require(SameRecord(progress, again), "a saved record loads back as the same record");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The last bytes choose what is done with the record, the rest is the file.
    const std::string file = size > 3 ? std::string(reinterpret_cast<const char*>(data), size - 3) : "";
    fuzz::FuzzInput choices(data + file.size(), size - file.size());
    const fuzz::DataDirectory& directory = fuzz::DataDirectory::instance();
    directory.putEnciphered(
        std::string(zq::AppConfig::StateDir) + "/Profile0/" + zq::AppConfig::GameProgressFile, file);
    zq::GameProgress progress;
    if (!zq::SerializationUtils::Load(progress, zq::AppConfig::GameProgressFile, 0))
    {
        return 0;
    }
    RequireSavedAsIs(progress);
    const int chapter = choices.takeInt(-1, zq::GameProgress::MaxLocations);
    zq::GameProgressUtils::AddEarnedStars(progress, choices.takeInt(0, 3), chapter);
    zq::GameProgressUtils::GetCollectedStarCount(progress);
    const int unlocked = zq::GameProgressUtils::GetUnlockedLocationCount(progress);
    fuzz::require(unlocked >= 0 && unlocked <= 4, "at most the four chapters are open");
    zq::GameProgressUtils::ApplyRewards(progress, choices.takeInt(-1, zq::Rewards::Count + 1));
    fuzz::require(zq::GameProgressUtils::UnlockItems(progress, 0, chapter, true), "unlocked items are saved");
    RequireSavedAsIs(progress);
    return 0;
}
