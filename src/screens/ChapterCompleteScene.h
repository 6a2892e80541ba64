#pragma once

#include "screens/StandInScene.h"

namespace UI
{

// The chapter-completed screen, while its own is to come.
class ChapterCompleteScene : public StandInScene
{
public:
    ChapterCompleteScene();

    lang::String GetName() const override { return "ChapterCompleteScene"; }
};

} // namespace UI
