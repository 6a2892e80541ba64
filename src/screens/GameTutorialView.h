#pragma once

#include "ui/View.h"

namespace UI
{

// The tutorial hand's overlay over a chapter level; touches pass through it to the level. For now only
// shown and hidden; the hand it draws follows.
class GameTutorialView : public View
{
public:
    void Init(const UIRect& frame) override;
    lang::String GetName() const override;
};

} // namespace UI
