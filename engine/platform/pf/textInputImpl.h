#pragma once

namespace pf
{

// Hands a character the host typed to the active text input; nothing happens while none is active.
void textInputImpl(int character);

} // namespace pf
