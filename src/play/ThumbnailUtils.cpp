#include "play/ThumbnailUtils.h"

#include "DeviceParams.h"

int ThumbnailUtils::GetThumbnailSize(ThumbnailType type)
{
    return type == Solution ? zq::DeviceParams::SolutionThumbProfile : zq::DeviceParams::LevelThumbProfile;
}
