#pragma once

namespace zq
{

// The level screen's sprite pages, textures and sound clips; empty until the screen loads them.
struct GameResources
{
};

} // namespace zq
