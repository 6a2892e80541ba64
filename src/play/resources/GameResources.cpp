#include "play/resources/GameResources.h"

namespace zq
{

GameResources::GameResources()
    : currentBackgroundIndex(-1), previousBackgroundIndex(-1), renderTextureSize(0),
      renderFrameBufferSlot(-1), overlayCount(0), scratch(nullptr)
{
}

} // namespace zq
