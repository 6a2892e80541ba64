/*
 * Defines the two request counters, which start at zero and are shared program-wide.
 */
#include "play/OwnLevelSaves.h"

namespace zq
{

int OwnLevelSaves::levelAndThumbRequests = 0;
int OwnLevelSaves::solutionRequests = 0;

void OwnLevelSaves::Reset()
{
    levelAndThumbRequests = 0;
    solutionRequests = 0;
}

} // namespace zq
