/*
 * Chooses the edge length by type; anything but Solution gets the level size.
 */
#include "play/ThumbnailUtils.h"

#include "shell/DeviceParams.h"

int ThumbnailUtils::GetThumbnailSize(ThumbnailType type)
{
    return type == Solution ? zq::DeviceParams::SolutionThumbProfile : zq::DeviceParams::LevelThumbProfile;
}
