#include "pf/textInputImpl.h"

namespace pf
{

// No text input can be activated yet, so there is never one to receive the character.
void textInputImpl(int) {}

} // namespace pf
