#pragma once

#include "play/render/SpritePage.h"

namespace zq
{

// The level screen's sprite pages and textures; empty until the screen loads them.
struct GameResources
{
    // "Game/GameItems": the items, their effects and markers.
    SpritePage itemsPage;
};

} // namespace zq
