#pragma once

#include "sharing/ErrorType.h"

class DownloadOperation;
class UploadOperation;

// What a screen hears of the sharing manager's transfers. Every report is empty by default; a screen
// overrides those it follows. The begins reports and the refusals of a level download come on the
// thread that called the manager, every other report on the operation's HTTP worker, with the list's
// lock held: a receiver only records the outcome under a lock of its own and acts on it in its next
// update. The operation passed is valid only during the call.
class SharingManagerDelegate
{
public:
    // A receiver leaves both lists first thing in its own destructor; this repeats it as a net.
    virtual ~SharingManagerDelegate();

    virtual void LevelUploadBegins() {}
    virtual void SolutionUploadBegins() {}
    // A level download was accepted, or a solution list was asked for.
    virtual void LevelDownloadBegins() {}
    virtual void SolutionDownloadBegins() {}
    virtual void FeaturedLevelsPackDownloadBegins() {}
    virtual void SolutionListDownloadCompleted(const DownloadOperation*) {}
    virtual void SolutionListDownloadFailed(const DownloadOperation*) {}
    // A new pack was fetched and stored.
    virtual void FeaturedLevelsPackDownloadCompleted(const DownloadOperation*) {}
    // A pack was refused (the one stored) or failed.
    virtual void FeaturedLevelsPackDownloadFailed(const DownloadOperation*) {}
    virtual void LevelDownloadError(ErrorType) {}
    virtual void SolutionDownloadError(ErrorType) {}
    virtual void LevelUploadCompleted(const UploadOperation*) {}
    // The level's name check or its upload failed.
    virtual void LevelUploadFailed(const UploadOperation*) {}
    virtual void SolutionUploadCompleted(const UploadOperation*) {}
    virtual void SolutionUploadFailed(const UploadOperation*) {}
    virtual void LevelDownloadCompleted(const DownloadOperation*) {}
    virtual void LevelDownloadFailed(const DownloadOperation*) {}
    // Fetched, whether stored or not stored because present or the location is full.
    virtual void FeaturedLevelDownloadCompleted(const DownloadOperation*) {}
    virtual void FeaturedLevelDownloadFailed(const DownloadOperation*) {}
    // Fetched and stored, or found unchanged.
    virtual void SolutionDownloadCompleted(const DownloadOperation*) {}
    virtual void SolutionDownloadFailed(const DownloadOperation*) {}
};
