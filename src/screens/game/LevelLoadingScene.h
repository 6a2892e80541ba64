#pragma once

#include "lang/String.h"
#include "screens/game/LevelLoadingView.h"
#include "ui/scenes/Scene.h"

namespace UI
{

// Every level starts through this screen: a screen pushes it and tells it what to load; as its
// entrance completes it swaps the menu art for the game's, loads the level into the game state and
// sets the mode of the level screen, and its view then moves on to that screen. It also takes the way
// back from a chapter's last level to the chapter picker, swapping the art back behind its picture.
class LevelLoadingScene : public Scene
{
public:
    enum LoadingLocation
    {
        LoadingNone = 0,
        // A level of the current chapter by index.
        LoadingChapterLevel = 1,
        // An own level by index and file path, into the editor.
        LoadingOwnLevel = 2,
        LoadingNewOwnLevel = 3,
        // A downloaded level by index.
        LoadingWoCLevel = 4,
        LoadingFeaturedLevel = 5,
        // A stored solution of the player's.
        LoadingOwnSolution = 6,
        // A downloaded solution of a friend's, as a replay.
        LoadingFriendSolution = 7,
        // No level: the menu art for the chapter picker.
        LoadingChapterSelection = 8
    };

    LevelLoadingScene();

    // Nothing while initialised; otherwise the base's and the view over the root.
    void Init(gr::Context* context, zq::AudioSystem* audio) override;
    // The base's, and what was to be loaded is forgotten.
    void DeInit() override;
    // The view shown and the music stopped.
    void Activate() override;
    void Inactivate() override;
    // Loads what the location names, at once.
    void ActivationComplete() override;
    void InactivationComplete() override;
    lang::String GetName() const override { return "LevelLoadingScene"; }

    // Kept until the scene next becomes inactive; nothing happens before it activates.
    void SetLoadingLocation(LoadingLocation location, int levelIndex, const lang::String& filePath);
    LoadingLocation GetLoadingLocation() const { return m_location; }
    int GetLevelIndex() const { return m_levelIndex; }
    const lang::String& GetFilePath() const { return m_filePath; }

private:
    void Forget();
    void LoadChapterLevel();
    void LoadOwnLevel();
    void LoadNewOwnLevel();
    void LoadSharedLevel();
    void LoadSolution(bool own);
    // Back to the menu art after a failed load, with nothing left to load.
    void Fail();

    LevelLoadingView m_view;
    LoadingLocation m_location;
    int m_levelIndex;
    lang::String m_filePath;
};

} // namespace UI
