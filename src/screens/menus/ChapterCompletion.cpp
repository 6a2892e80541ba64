/*
 * Decides from the current chapter's progress which completion screen to push, and leads back to
 * the selection afterwards. showChapterComplete pushes at most one screen; when both are due, the
 * all-stars one waits until Next on the first calls pushChapterAllStarsIfDue. The flags in the
 * progress record keep a screen from coming up again.
 */
#include "screens/menus/ChapterCompletion.h"

#include "framework/App.h"
#include "play/GameServices.h"
#include "screens/menus/ChapterComics.h"
#include "screens/menus/ChapterSelectionScene.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/SceneManager.h"
#include "world/GameState.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"
#include "world/progress/SerializationUtils.h"

namespace UI
{

namespace
{

const char* const ProgressFile = "GameProgress.bin";

// The game state when its current location is one of the four chapters.
zq::GameState* ChapterState()
{
    zq::GameState* const state = GameServices::Get().getGameState();
    if (!state || state->location.index < 0 || state->location.index >= zq::LocationInfoUtils::ChapterCount)
    {
        return nullptr;
    }
    return state;
}

zq::GameProgress::LocationRecord& ChapterRecord(zq::GameState& state)
{
    return state.progress.locations[state.location.index];
}

// A failed save keeps the flag in memory; the next successful save writes it.
void SaveProgress(const zq::GameState& state)
{
    zq::SerializationUtils::Save(state.progress, ProgressFile, state.settings.activeProfile);
}

// Due only while the flag is unset, so setting it in pushChapterAllStarsIfDue ends the condition.
bool AllStarsDue(zq::GameState& state)
{
    return !ChapterRecord(state).allStars &&
           zq::LocationStateUtils::GetStarCount(state.location, state.locationState) ==
               zq::LocationInfoUtils::GetMaxStarCount(state.location);
}

} // namespace

bool showChapterComplete()
{
    zq::GameState* const state = ChapterState();
    if (!state)
    {
        return false;
    }
    zq::GameProgress::LocationRecord& record = ChapterRecord(*state);
    // Checked before the stars, so that the completed screen comes first when one level finishes
    // both.
    if (!record.completed && zq::LocationStateUtils::GetCompletedLevelsCount(
                                 state->location, state->locationState) == state->location.levelCount)
    {
        record.completed = 1;
        SaveProgress(*state);
        ResourceProxy::Instance()->Load(ResourceProxy::LOAD_CHAPTER_COMPLETE);
        SceneManager::Instance()->PushScene("ChapterCompleteScene");
        return true;
    }
    if (AllStarsDue(*state))
    {
        // pushChapterAllStarsIfDue loads nothing itself. When it is called from the completed
        // screen, this group was already loaded for that screen.
        ResourceProxy::Instance()->Load(ResourceProxy::LOAD_CHAPTER_COMPLETE);
        return pushChapterAllStarsIfDue();
    }
    return false;
}

bool pushChapterAllStarsIfDue()
{
    zq::GameState* const state = ChapterState();
    if (!state || !AllStarsDue(*state))
    {
        return false;
    }
    ChapterRecord(*state).allStars = 1;
    SaveProgress(*state);
    SceneManager::Instance()->PushScene("ChapterComplete3StarsScene");
    return true;
}

void returnToChapterSelection()
{
    SceneManager& manager = *SceneManager::Instance();
    // The pop comes before the comic, which is then pushed on top of the selection and not popped
    // with the completion screens.
    manager.PopScenesUntil("ChapterSelectionScene");
    const zq::GameState* const state = ChapterState();
    // Only index 0 gets its closing comic here; showChapterComic itself does nothing once that
    // chapter is marked finished.
    if (state && state->location.index == 0)
    {
        showChapterComic(ChapterComicType::End);
    }
    if (auto* const chapters =
            dynamic_cast<ChapterSelectionScene*>(manager.GetScene("ChapterSelectionScene")))
    {
        chapters->UpdateChapterPosition();
    }
}

} // namespace UI
