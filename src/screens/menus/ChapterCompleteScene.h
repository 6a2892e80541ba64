#pragma once

#include "screens/menus/ChapterCompleteView.h"
#include "screens/menus/ChapterCompletionScene.h"

namespace UI
{

// The screen shown once per profile and chapter when every level of the chapter is completed.
class ChapterCompleteScene : public ChapterCompletionScene<ChapterCompleteView>
{
public:
    lang::String GetName() const override { return "ChapterCompleteScene"; }
};

} // namespace UI
