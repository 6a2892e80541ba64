#include "play/render/SpritePage.h"

namespace zq
{

SpritePage::SpritePage() : frames(), texture{} {}

} // namespace zq
