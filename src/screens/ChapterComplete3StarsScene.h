#pragma once

#include "screens/StandInScene.h"

namespace UI
{

// The all-stars screen of a chapter, while its own is to come.
class ChapterComplete3StarsScene : public StandInScene
{
public:
    ChapterComplete3StarsScene();

    lang::String GetName() const override { return "ChapterComplete3StarsScene"; }
};

} // namespace UI
