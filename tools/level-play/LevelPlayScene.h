#pragma once

#include "ui/scenes/Scene.h"

class GameScreenController;

namespace levelplay
{

class LevelPlayView;

// The level-play tool's one screen: the level view over the whole context.
class LevelPlayScene : public UI::Scene
{
public:
    explicit LevelPlayScene(GameScreenController& controller);
    ~LevelPlayScene() override;

    void Init(gr::Context* context, zq::AudioSystem* audio) override;
    void DeInit() override;
    lang::String GetName() const override;

private:
    GameScreenController& m_controller;
    LevelPlayView* m_view;
};

} // namespace levelplay
