/*
 * Clears an upload record by swapping it with a default-constructed one, which takes the old
 * values away when it goes out of scope.
 */
#include "play/UploadLevelInfo.h"

#include <utility>

void UploadLevelInfo::Reset()
{
    UploadLevelInfo empty;
    Swap(empty);
}

// Each field has to be listed here, because one left out would survive Reset.
void UploadLevelInfo::Swap(UploadLevelInfo& other)
{
    std::swap(playerId, other.playerId);
    std::swap(deviceId, other.deviceId);
    std::swap(version, other.version);
    std::swap(levelText, other.levelText);
    levelThumbnail.swap(other.levelThumbnail);
    solutionThumbnail.swap(other.solutionThumbnail);
    std::swap(author, other.author);
    std::swap(isPublic, other.isPublic);
    std::swap(solution, other.solution);
    std::swap(locationSlug, other.locationSlug);
    std::swap(levelSlug, other.levelSlug);
    std::swap(score, other.score);
    std::swap(title, other.title);
    std::swap(url, other.url);
}
