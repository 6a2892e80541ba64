#pragma once

#include "screens/menus/ChapterComplete3StarsView.h"
#include "screens/menus/ChapterCompletionScene.h"

namespace UI
{

// The screen shown once per profile and chapter when every star of the chapter is collected.
class ChapterComplete3StarsScene : public ChapterCompletionScene<ChapterComplete3StarsView>
{
public:
    lang::String GetName() const override { return "ChapterComplete3StarsScene"; }
};

} // namespace UI
