/*
 * Turns a flag in the chapter's saved state into a comic shown once: the flag picks whether
 * anything happens, the chapter's index picks the resource group, and the comic scene is set up
 * before it is pushed.
 */
#include "screens/menus/ChapterComics.h"

#include "framework/App.h"
#include "play/GameServices.h"
#include "screens/menus/ComicScene.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/SceneManager.h"
#include "world/GameState.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"
#include "world/records/AudioId.h"

namespace UI
{

bool showChapterComic(ChapterComicType::Enum type)
{
    GameServices& app = GameServices::Get();
    zq::GameState* const state = app.getGameState();
    const int index = state ? state->location.index : -1;
    // The index is added to a resource group below, so it must name a chapter.
    if (index < 0 || index >= zq::LocationInfoUtils::ChapterCount ||
        (type != ChapterComicType::Begin && type != ChapterComicType::End))
    {
        return false;
    }
    const bool begin = type == ChapterComicType::Begin;
    // A reference, so that setting it after the push changes the game state itself.
    bool& seen = begin ? state->locationState.visited : state->locationState.finished;
    if (seen)
    {
        return false;
    }
    ResourceProxy& proxy = *ResourceProxy::Instance();
    // The groups must follow each other in chapter order: index 2 gives the group two after the
    // first.
    const auto group = static_cast<ResourceProxy::LoadingGroup>(
        (begin ? ResourceProxy::LOAD_COMIC_START_1 : ResourceProxy::LOAD_COMIC_END_1) + index);
    proxy.Load(group);
    if (!begin)
    {
        proxy.Load(ResourceProxy::LOAD_MENUS);
    }
    SceneManager& manager = *SceneManager::Instance();
    ComicScene* const scene = dynamic_cast<ComicScene*>(manager.GetScene("ComicScene"));
    if (!scene)
    {
        // No comic will show, so its group is released and the flag stays unset, leaving the comic
        // due.
        proxy.Unload(group);
        if (!begin)
        {
            app.playMusic(zq::AudioId::Theme);
        }
        return false;
    }
    scene->setComicView(type, index);
    manager.PushScene("ComicScene");
    seen = true;
    zq::LocationStateUtils::Save(state->locationState, state->location, state->settings.activeProfile);
    return true;
}

} // namespace UI
