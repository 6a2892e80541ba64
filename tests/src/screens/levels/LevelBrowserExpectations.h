#pragma once

#include "screens/levels/LevelBrowserTiles.h"
#include "screens/levels/LevelSelectorButton.h"

#include <gtest/gtest.h>

namespace screentest
{

// A level browser's tiles for a list of that many levels at 1024 x 768: the levels as tiles of the type,
// the extra tile right after them while there is room, every other tile empty and hidden, and the pages
// that hold them side by side.
inline void ExpectTilesOfList(const UI::LevelBrowserTiles& tiles, int levels,
                              UI::LevelSelectorButton::ButtonType type, int pages)
{
    using UI::LevelSelectorButton;
    EXPECT_EQ(tiles.GetPages().GetPageCount(), pages) << levels << " levels";
    EXPECT_EQ(tiles.GetPanel().GetContentSize().width, 1024.0f * static_cast<float>(pages))
        << levels << " levels";
    for (int i = 0; i < tiles.GetTileCount(); ++i)
    {
        const LevelSelectorButton& tile = tiles.GetTile(i);
        const LevelSelectorButton::ButtonType expected = i < levels    ? type
                                                         : i == levels ? LevelSelectorButton::ButtonEmptyFrame
                                                                       : LevelSelectorButton::ButtonNone;
        ASSERT_EQ(tile.GetType(), expected) << levels << " levels, tile " << i;
        ASSERT_EQ(tile.IsVisible(), i <= levels) << levels << " levels, tile " << i;
        ASSERT_EQ(tile.IsInteractable(), i <= levels) << levels << " levels, tile " << i;
    }
}

} // namespace screentest
