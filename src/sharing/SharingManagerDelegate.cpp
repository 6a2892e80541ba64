/*
 * Takes a dying delegate off the upload and download lists, so neither keeps a dangling pointer.
 */
#include "sharing/SharingManagerDelegate.h"

#include "sharing/SharingManager.h"

SharingManagerDelegate::~SharingManagerDelegate()
{
    SharingManager* const manager = SharingManager::Instance();
    manager->RemoveDelegate(this, SharingManager::DelegateUpload);
    manager->RemoveDelegate(this, SharingManager::DelegateDownload);
}
