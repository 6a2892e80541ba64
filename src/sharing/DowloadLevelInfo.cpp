/*
 * Empties every field, so nothing of one download carries over into the next.
 */
#include "sharing/DowloadLevelInfo.h"

void DowloadLevelInfo::Reset()
{
    name.clear();
    fileName.clear();
    thumbnailFileName.clear();
    fileUrl.clear();
    thumbnailUrl.clear();
    lastModified.clear();
    eTag.clear();
    fileData.clear();
    thumbnailData.clear();
}
