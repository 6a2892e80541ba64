#pragma once

#include "play/tutorial/TutorialScreen.h"

namespace UI
{

// The tutorial's view of the in-game screen: the Play button of the scene registered as "GameScene".
// The application keeps one for as long as it runs.
class GameSceneTutorialScreen : public zq::TutorialScreen
{
public:
    // False without a scene manager, without the scene or without its button.
    bool FindPlayButtonCentre(zq::Vec2& centre) const override;
};

} // namespace UI
