/*
 * Defines the shared options record, whose name stays null until deriveScreenParameters sets it.
 */
#include "shell/Options.h"

namespace zq
{

Options g_options = {nullptr, {false, true, false, false, false}};

} // namespace zq
