#pragma once

namespace fuzz
{

// Ends the process with the invariant's description when it does not hold, so that the fuzzer keeps the
// input as a crash and the replay of the corpus fails on it.
void require(bool holds, const char* what);

} // namespace fuzz
