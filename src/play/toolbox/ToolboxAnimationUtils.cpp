#include "play/toolbox/ToolboxAnimationUtils.h"

namespace zq
{

void ToolboxAnimationUtils::Update(float, ToolboxAnimationState&, Toolbox&) {}

} // namespace zq
