/*
 * Holds the interface's only out-of-line member, its virtual destructor.
 */
#include "framework/OSInterface.h"

namespace framework
{

OSInterface::~OSInterface() = default;

} // namespace framework
