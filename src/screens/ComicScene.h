#pragma once

#include "screens/StandInScene.h"

namespace UI
{

// The chapter comics, while their own screen is to come.
class ComicScene : public StandInScene
{
public:
    ComicScene();

    lang::String GetName() const override { return "ComicScene"; }
};

} // namespace UI
